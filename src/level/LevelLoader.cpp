// LevelLoader.cpp: choosing the level resource, loading it whole or not at all, and the weighted
// colour draws. Look next: LevelReader.cpp for the format.
#include "level/LevelLoader.h"

#include "platform/Engine.h"
#include "platform/Pictures.h"
#include "platform/Storage.h"

using namespace pv;

LevelLoader* LevelLoader::instance = nullptr;

void LevelLoader::Awake()
{
    receivesUpdates = false;
    ClaimSingleInstance(this);
}

void LevelLoader::OnDestroy()
{
    ReleaseSingleInstance(this);
}

std::string LevelLoader::LevelResource(int number)
{
    return "Levels/" + std::to_string(number);
}
std::string LevelLoader::ClassicLevelResource(int k)
{
    return "Levels/Classic/C" + std::to_string(k);
}

bool LevelLoader::LoadLevel(bool debug)
{
    if (debug) level = 999;
    const int mode = PlayerPrefs::GetInt(MODES, 0);
    std::string resource;
    if (mode == 1)
    {
        RandomSource fresh(Random::NewSeed());
        int k = fresh.Range(1, CLASSIC_LEV + 1);
        if (PlayerPrefs::GetInt(CLASSIC_REPLAY, 0) == 1)
            k = PlayerPrefs::GetInt(CLASSIC_LEVS_RE, 0);
        else
            PlayerPrefs::SetInt(CLASSIC_LEVS_RE, k);
        resource = ClassicLevelResource(k);
    }
    else
        resource = LevelResource(level);

    const std::string path = Pictures::AssetsDir() + "/" + resource + ".json";
    // The diagnostic line names the resource rather than repeating its whole text.
    Log::Write(resource + " level " + std::to_string(mode));
    std::string why;
    auto text = ReadWholeFile(path, kMaxFileBytes, &why);
    if (!text) return Refuse(resource, UnreadableFile(why) + " (" + path + ")");
    return LoadLevelText(*text, resource);
}

bool LevelLoader::LoadLevelFile(const std::string& path)
{
    std::string why;
    auto text = ReadWholeFile(path, kMaxFileBytes, &why);
    if (!text) return Refuse(path, UnreadableFile(why));
    return LoadLevelText(*text, path);
}

// A level file is read whole and with a bound: a folder, a pipe or a device is never read.
std::string LevelLoader::UnreadableFile(const std::string& why)
{
    if (why == "no such file") return "no such level file";
    return "the level file cannot be read: " + why;
}

bool LevelLoader::LoadLevelText(const std::string& text, const std::string& source)
{
    LevelDefinition fresh;
    std::string fault;
    if (!ReadLevelDocument(text, *this, fresh, fault) || !CheckPlayable(fresh, fault))
        return Refuse(source, fault);
    FillEmptyCells(fresh);
    static_cast<LevelDefinition&>(*this) = std::move(fresh);
    loadFailure.clear();
    return true;
}

bool LevelLoader::Refuse(const std::string& source, const std::string& fault)
{
    loadFailure = "Can not load level data: " + source + ": " + fault;
    Log::Write(loadFailure);
    return false;
}

// Each entry counts as many times as its weight; only the types of one family are admitted.
// Drawing an index into that bag is the same as walking the running sum of the weights.
static ITEM_TYPE WeightedDraw(const std::vector<ITEM_TYPE>& types, const std::vector<int>& weights, int low,
                              int high, int step)
{
    auto admitted = [&](size_t p)
    {
        const int t = Value(types[p]);
        return p < weights.size() && weights[p] > 0 && t >= low && t <= high && (t - low) % step == 0;
    };
    long long total = 0;
    for (size_t p = 0; p < types.size(); ++p)
        if (admitted(p)) total += weights[p];
    if (total <= 0) return ITEM_TYPE::NONE;
    const int bagSize = total > INT32_MAX ? INT32_MAX : static_cast<int>(total);
    long long index = Random::Range(0, bagSize);
    for (size_t p = 0; p < types.size(); ++p)
    {
        if (!admitted(p)) continue;
        if (index < weights[p]) return types[p];
        index -= weights[p];
    }
    return ITEM_TYPE::NONE;
}

ITEM_TYPE LevelLoader::RandomCookie() const
{
    return WeightedDraw(usingCookies, cookieWeight, Value(ITEM_TYPE::COOKIE_1), Value(ITEM_TYPE::COOKIE_6),
                        4);
}

int LevelLoader::RandomColor() const
{
    const int t = Value(RandomCookie());
    return t == 0 ? 0 : (t + 1) / 4;
}

ITEM_TYPE LevelLoader::RandomGingerbread() const
{
    return WeightedDraw(usingGingerbreads, gingerbreadWeight, Value(ITEM_TYPE::GINGERBREAD_1),
                        Value(ITEM_TYPE::GINGERBREAD_6), 1);
}
