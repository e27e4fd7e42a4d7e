// GiftPopups.h: the two gift dialogs of the map and their pictures: the daily reward popup (its
// row of day tiles, the Claim button, the time due and the panel that announces the coins won) and
// the lucky spin (the coins, the wheel on its stand under the pointer, the free and paid turn
// buttons and the countdown to the next free turn). Built with the dialog toolkit; the pictures
// are drawn by tools/art/make_gift_art.py.
//
// Object names a player's taps reach: "ClaimButton" and "RewardOkButton" in "DailyRewardsPopup(Clone)",
// "FreeTurnButton" and "PaidTurnButton" in "LuckySpinPopup(Clone)", and "Close" in both.
// Look next: DailyRewardsInterface.h, FortuneWheelManager.h.
#pragma once

#include <string>

struct GiftPopups
{
    // Registers the templates of both dialogs and of a day's tile (once per run).
    static void Register();

    static std::string DayTilePrefab() { return "Prefabs/MapScene/Popups/DailyRewardUI"; }

    // Pictures.
    static std::string TilePicture() { return "UI/DailyRewards/tile"; }
    // The gift of a day: a bigger heap of coins each day, a chest on the last.
    static std::string DayGiftPicture(int day);
    static std::string GlowPicture() { return "UI/DailyRewards/glow"; }
    static std::string WheelPicture() { return "UI/LuckySpin/wheel"; }
    static std::string PointerPicture() { return "UI/LuckySpin/pointer"; }
    static std::string HubPicture() { return "UI/LuckySpin/hub"; }
    static std::string StandPicture() { return "UI/LuckySpin/stand"; }
    static std::string ClockPicture() { return "UI/LuckySpin/clock"; }
    static std::string SingleBreakerPicture() { return "UI/booster_single"; }
    static std::string RowBreakerPicture() { return "UI/booster_row"; }
    static std::string ColumnBreakerPicture() { return "UI/booster_column"; }
    static std::string RainbowBreakerPicture() { return "UI/booster_rainbow"; }
    static std::string OvenBreakerPicture() { return "UI/booster_oven"; }
};
