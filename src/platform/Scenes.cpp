// Scenes.cpp: the scene and template registries, Instantiate, and picture lookup.
#include "platform/Scenes.h"

#include <cstdint>
#include <cstdlib>
#include <sys/stat.h>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Pictures.h"
#include "platform/Render.h"

namespace pv
{

std::map<std::string, SceneManager::Builder>& SceneRegistry()
{
    static std::map<std::string, SceneManager::Builder> r;
    return r;
}

namespace
{

// A registered template: its builder and the name its copies take, made once.
struct TemplateEntry
{
    Templates::Builder build;
    std::string cloneName;
};

// Looked up at every copy (several a move): hashed, not ordered.
std::unordered_map<std::string, TemplateEntry>& TemplateRegistry()
{
    static std::unordered_map<std::string, TemplateEntry> r;
    return r;
}

} // namespace

void SceneManager::Register(const std::string& name, Builder build) { SceneRegistry()[name] = std::move(build); }
bool SceneManager::Exists(const std::string& name) { return SceneRegistry().count(name) != 0; }
void SceneManager::LoadScene(const std::string& name) { Engine::Current().pendingScene = name; }
const std::string& SceneManager::ActiveScene() { return Engine::Current().activeScene; }

Vector2 Templates::defaultSpriteSize{1, 1};

static std::string LastPart(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Templates::Register(const std::string& path, Builder build)
{
    TemplateRegistry()[path] = {std::move(build), LastPart(path) + "(Clone)"};
}

bool Templates::Exists(const std::string& path) { return TemplateRegistry().count(path) || Pictures::Exists(path); }

GameObject* Templates::Instantiate(const std::string& path, GameObject* parent)
{
    GameObject* made = nullptr;
    const std::string* cloneName = nullptr;
    auto& registry = TemplateRegistry();
    if (auto it = registry.find(path); it != registry.end())
    {
        made = it->second.build();
        cloneName = &it->second.cloneName; // entries stay where they are as others join
    }
    else if (Pictures::Exists(path))
    {
        made = GameObject::Create(LastPart(path));
        auto* s = made->AddComponent<SpriteRenderer>();
        s->picture = path;
        s->size = defaultSpriteSize;
    }
    if (!made)
    {
        Log::Write("missing template " + path);
        made = GameObject::Create(LastPart(path));
    }
    made->name = cloneName ? *cloneName : LastPart(path) + "(Clone)";
    if (parent) made->SetParent(parent, false);
    return made;
}

GameObject* Templates::Instantiate(const std::string& path, GameObject* parent, Vector3 localPosition)
{
    GameObject* o = Instantiate(path, parent);
    o->localPosition = localPosition;
    return o;
}

// ---- pictures -----------------------------------------------------------------------------

static std::string& AssetsDirRef()
{
    static std::string dir = [] {
        if (const char* env = std::getenv("PLUMVALE_ASSETS")) return std::string(env);
        return std::string(PLUMVALE_ASSETS_DIR);
    }();
    return dir;
}

const std::string& Pictures::AssetsDir() { return AssetsDirRef(); }
void Pictures::SetAssetsDir(std::string dir) { AssetsDirRef() = std::move(dir); }

static std::unordered_map<std::string, std::string>& Svgs()
{
    static std::unordered_map<std::string, std::string> m;
    return m;
}

static std::unordered_map<std::string, std::optional<std::string>>& FileCache()
{
    static std::unordered_map<std::string, std::optional<std::string>> m;
    return m;
}

std::optional<std::string> Pictures::FileOf(const std::string& key)
{
    auto& cache = FileCache();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    std::optional<std::string> found;
    for (const char* ext : {".svg", ".png"})
    {
        const std::string p = AssetsDir() + "/" + key + ext;
        struct stat st;
        if (stat(p.c_str(), &st) == 0)
        {
            found = p;
            break;
        }
    }
    cache[key] = found;
    return found;
}

static std::unordered_map<std::string, std::string>& Pngs()
{
    static std::unordered_map<std::string, std::string> m;
    return m;
}

bool Pictures::Exists(const std::string& key)
{
    return Svgs().count(key) || Pngs().count(key) || key == kSolidPicture || FileOf(key).has_value();
}

void Pictures::RegisterSvg(const std::string& key, std::string svg) { Svgs()[key] = std::move(svg); }

const std::string* Pictures::RegisteredSvg(const std::string& key)
{
    auto it = Svgs().find(key);
    return it == Svgs().end() ? nullptr : &it->second;
}

// The signature, then the header chunk with the width and height (big-endian) first.
static bool LooksLikePng(const std::string& b)
{
    static const char signature[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR";
    if (b.size() < 33 || b.compare(0, 16, signature, 16) != 0) return false;
    const auto side = [&](size_t at)
    {
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(b[at + k]);
        return v;
    };
    const uint32_t w = side(16), h = side(20);
    return w >= 1 && w <= 4096 && h >= 1 && h <= 4096;
}

bool Pictures::RegisterPng(const std::string& key, std::string png)
{
    if (!LooksLikePng(png)) return false;
    Pngs().try_emplace(key, std::move(png));
    return true;
}

const std::string* Pictures::RegisteredPng(const std::string& key)
{
    auto it = Pngs().find(key);
    return it == Pngs().end() ? nullptr : &it->second;
}

} // namespace pv
