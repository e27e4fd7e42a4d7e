// Scenes.cpp: the scene and template registries, Instantiate, and picture lookup.
#include "platform/Scenes.h"

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <sys/stat.h>
#include <unordered_map>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Pictures.h"
#include "platform/Render.h"
#include "platform/World.h"

namespace pv
{

std::map<std::string, SceneManager::Builder>& SceneRegistry()
{
    static std::map<std::string, SceneManager::Builder> r;
    return r;
}

namespace
{

// A registered template: its builder, its renewer (for templates that reuse their copies) and the
// name its copies take, made once.
struct TemplateEntry
{
    Templates::Builder build;
    Templates::Renewer renew;
    std::string cloneName;
    std::vector<int> shape; // a new copy's component classes, in order, once one is built
};

// Entries by id (id - 1: 0 is none) and ids by path, looked up at every copy (several a move):
// hashed, not ordered. Entries stay where they are as others join.
struct TemplateTable
{
    std::deque<TemplateEntry> entries;
    std::unordered_map<std::string, Templates::Id> ids;
};

TemplateTable& TemplateRegistry()
{
    static TemplateTable r;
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
    Register(path, std::move(build), nullptr);
}

void Templates::Register(const std::string& path, Builder build, Renewer renew)
{
    TemplateTable& table = TemplateRegistry();
    auto [it, added] = table.ids.try_emplace(path, static_cast<Id>(table.entries.size() + 1));
    if (added) table.entries.emplace_back();
    table.entries[static_cast<size_t>(it->second - 1)] = {
        std::move(build), std::move(renew), LastPart(path) + "(Clone)", {}};
}

bool Templates::Exists(const std::string& path)
{
    return Find(path) != 0 || Pictures::Exists(path);
}

Templates::Id Templates::Find(const std::string& path)
{
    const TemplateTable& table = TemplateRegistry();
    auto it = table.ids.find(path);
    return it == table.ids.end() ? 0 : it->second;
}

static bool SameShape(const GameObject& o, const std::vector<int>& shape)
{
    const auto& parts = o.Components();
    if (o.ChildCount() != 0 || parts.size() != shape.size()) return false;
    for (size_t k = 0; k < parts.size(); ++k)
        if (parts[k]->TypeId() != shape[k]) return false;
    return true;
}

// A copy of a registered template, last under parent (or at the scene root): a kept one made new
// when the template reuses its copies and one is there, otherwise a new one. A new one is made at
// the root and then moved, as its components meet it there as they are added; a kept one goes
// straight to its place.
static GameObject* Copy(Templates::Id id, TemplateEntry& entry, GameObject* parent)
{
    if (entry.renew)
    {
        World& world = Engine::Current().world;
        if (std::unique_ptr<GameObject> kept = world.TakeKept(id); kept && SameShape(*kept, entry.shape))
        {
            entry.renew(*kept);
            GameObject* made = kept.get();
            world.AddUnder(std::move(kept), parent);
            made->name = entry.cloneName;
            return made;
        }
    }
    GameObject* made = entry.build();
    if (entry.renew)
    {
        made->reuseKey = id;
        if (entry.shape.empty())
            for (const auto& c : made->Components()) entry.shape.push_back(c->TypeId());
    }
    made->name = entry.cloneName;
    if (parent) made->SetParent(parent, false);
    return made;
}

GameObject* Templates::Instantiate(const std::string& path, GameObject* parent)
{
    GameObject* made = nullptr;
    if (const Id id = Find(path))
        return Copy(id, TemplateRegistry().entries[static_cast<size_t>(id - 1)], parent);
    else if (Pictures::Exists(path))
    {
        made = GameObject::Create(LastPart(path));
        auto* s = made->AddComponent<SpriteRenderer>();
        s->picture = path;
        s->size = defaultSpriteSize;
        made->name = LastPart(path) + "(Clone)";
    }
    else
    {
        Log::Write("missing template " + path);
        made = GameObject::Create(LastPart(path) + "(Clone)");
    }
    if (parent) made->SetParent(parent, false);
    return made;
}

GameObject* Templates::Instantiate(const std::string& path, GameObject* parent, Vector3 localPosition)
{
    GameObject* o = Instantiate(path, parent);
    o->localPosition = localPosition;
    return o;
}

GameObject* Templates::Instantiate(Id id, GameObject* parent, Vector3 localPosition)
{
    GameObject* o = Copy(id, TemplateRegistry().entries[static_cast<size_t>(id - 1)], parent);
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
