// MapLayout.cpp: the trail, the backgrounds, the bonuses and which levels can be played.
#include "meta/MapLayout.h"

#include <algorithm>
#include <cmath>

#include "level/LevelDefinition.h"
#include "level/LevelLoader.h"
#include "platform/Pictures.h"
#include "platform/Storage.h"
#include "vocabulary/Configure.h"

using namespace pv;

Vector3 MapLayout::LevelPosition(int level)
{
    const float k = static_cast<float>(level - 1);
    return {kSwing * std::sin(k * 0.55f), kFirstLevelY + k * kLevelSpacing, 0};
}

// Beside the first level, on the meadow where the map begins.
Vector3 MapLayout::ClassicPosition()
{
    return {-175, 330, 0};
}

std::vector<std::string> MapLayout::Backgrounds(int maxLevel)
{
    const float top = LevelPosition(std::max(1, maxLevel)).y + kTileHeight / 2 + 80;
    const int n = std::max(2, static_cast<int>(std::ceil(top / kTileHeight)));
    // The start and the top are drawn once; the meadow and the sky repeat in two variants each,
    // and each picture's edges match its neighbours', so no seam shows.
    std::vector<std::string> names{Background("start")};
    if (n == 2)
    {
        names.push_back(Background("horizon"));
        return names;
    }
    const int middle = n - 3;
    const int meadow = static_cast<int>(std::lround(middle * 0.55));
    for (int k = 0; k < meadow; ++k) names.push_back(Background(k % 2 == 0 ? "meadow_1" : "meadow_2"));
    names.push_back(Background("horizon"));
    for (int k = 0; k < middle - meadow; ++k) names.push_back(Background(k % 2 == 0 ? "sky_1" : "sky_2"));
    names.push_back(Background("top"));
    return names;
}

Color MapLayout::TopEdgeOf(const std::string& background)
{
    if (background == Background("top")) return Color::Rgb8(0x86, 0xc9, 0xf0);
    if (background == Background("horizon") || background.rfind(Background("sky"), 0) == 0)
        return Color::Rgb8(0xa6, 0xdb, 0xf6);
    return Color::Rgb8(0xa4, 0xd9, 0x82); // the meadow
}

std::vector<Vector3> MapLayout::TrailBetween(int level)
{
    const Vector3 a = LevelPosition(level), b = LevelPosition(level + 1);
    std::vector<Vector3> dots;
    constexpr int kDots = 3;
    for (int k = 1; k <= kDots; ++k)
    {
        const float t = static_cast<float>(k) / (kDots + 1);
        // A little bow outwards, so the trail reads as a path and not a ruler.
        const float bow = std::sin(t * 3.14159265f) * 10 * (a.x < b.x ? -1.0f : 1.0f);
        dots.push_back({a.x + (b.x - a.x) * t + bow, a.y + (b.y - a.y) * t, 0});
    }
    return dots;
}

std::string MapLayout::BonusPicture(int stt)
{
    switch (stt)
    {
        case 2:
        case 3:
            return Configure::ColumnRowBreaker();
        case 4:
        case 8:
            return Configure::CookieRainbow();
        case 6:
            return FiveMovesPicture();
        case 7:
            return Configure::GenericBombBreaker();
        default:
            return {};
    }
}

MapLayout::Bonus MapLayout::BonusOf(int level)
{
    // A few early gifts, then one every ten levels, round the kinds in turn.
    struct Gift
    {
        int level, stt, sl;
    };
    static constexpr Gift kGifts[] = {{3, 2, 1}, {7, 4, 2}, {12, 6, 1}, {16, 3, 2}, {20, 7, 1}, {25, 8, 1}};
    for (const Gift& g : kGifts)
        if (g.level == level) return {BonusPicture(g.stt), g.sl, g.stt};
    if (level >= 30 && level % 10 == 0)
    {
        static constexpr int kRound[] = {4, 2, 6, 3, 7, 8};
        const int stt = kRound[(level / 10 - 3) % 6];
        return {BonusPicture(stt), stt == 4 ? 2 : 1, stt};
    }
    return {};
}

bool MapLayout::LevelAvailable(int level)
{
    const auto text =
        ReadWholeFile(Pictures::AssetsDir() + "/" + LevelLoader::LevelResource(level) + ".json");
    if (!text) return false;
    LevelDefinition scratch;
    std::string fault;
    return ReadLevelDocument(*text, LevelDefinition{}, scratch, fault);
}
