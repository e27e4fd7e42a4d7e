// MapLayout.h: the level map's design. Where each level button stands on the strip (a trail
// that swings from side to side as it climbs), the strip's background pictures from the meadow
// at the bottom to the sky at the top, the trail of dots between the buttons, the classic stall,
// the item bonuses some level buttons carry, which levels can be played (their file is there and
// loads), and the names of the map's pictures. Heights are interface units from the strip's
// bottom edge. Look next: MapScreen.h builds the map from it; tools/art/make_map_art.py draws
// the pictures.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"

struct MapLayout
{
    static constexpr float kTileHeight = 1280; // every background picture is one screen tall
    static constexpr float kFirstLevelY = 720;
    static constexpr float kLevelSpacing = 150;
    static constexpr float kSwing = 190; // how far the trail swings to either side

    static pv::Vector3 LevelPosition(int level);
    static pv::Vector3 ClassicPosition();
    // The background pictures, bottom first, tall enough for the top level to reach the middle
    // of the screen.
    static std::vector<std::string> Backgrounds(int maxLevel);
    // The colour of a background picture's top edge, which the picture above it starts with.
    static pv::Color TopEdgeOf(const std::string& background);
    // The dots of the trail from level n's button to level n + 1's, ends left out.
    static std::vector<pv::Vector3> TrailBetween(int level);

    struct Bonus
    {
        std::string item; // the picture; empty for none
        int sl = 0;       // how many
        int stt = 0;      // which stock, in the win popup's numbering
    };
    static Bonus BonusOf(int level);
    static std::string BonusPicture(int stt);

    // Whether numbered level n has a file that loads.
    static bool LevelAvailable(int level);

    // Pictures.
    static std::string Background(const std::string& name) { return "Map/Backgrounds/" + name; }
    static std::string OpenedFace() { return "Map/level_opened"; }
    static std::string CurrentFace() { return "Map/level_current"; }
    static std::string LockedFace() { return "Map/level_locked"; }
    static std::string SoonFace() { return "Map/level_soon"; }
    static std::string LockPicture() { return "Map/lock"; }
    static std::string TrailDot() { return "Map/path_dot"; }
    static std::string PersonPicture() { return "Map/person"; }
    static std::string ClassicStall() { return "Map/classic_stall"; }
    static std::string HudPill() { return "Map/hud_pill"; }
    static std::string HudShade() { return "Map/hud_shade"; }
    static std::string BonusPlate() { return "Map/bonus_plate"; }
    static std::string SoonPicture() { return "Map/soon"; }
    static std::string HeartPicture() { return "UI/heart"; }
    static std::string AddPicture() { return "UI/add"; }
    static std::string FiveMovesPicture() { return "UI/booster_moves"; }
    static std::string CalendarGlyph() { return "UI/glyph_calendar"; }
    static std::string WheelGlyph() { return "UI/glyph_wheel"; }
    static std::string GiftGlyph() { return "UI/glyph_gift"; }
    static std::string InviteGlyph() { return "UI/glyph_friends"; }
    static std::string ChallengeGlyph() { return "UI/glyph_letter"; }
    static std::string RateGlyph() { return "UI/glyph_thumb"; }
    static std::string ArrowGlyph() { return "UI/glyph_arrow"; }
    static std::string PlusGlyph() { return "UI/glyph_plus"; }
};
