// Pictures of the daily reward popup and the lucky spin over the map, drawn offscreen at the
// window's size into the build folder (pictures/), to be looked at by eye: the calendar on a first
// day, after a claim, and part way along the row with its countdown; the wheel at rest with a free
// turn, turning, and after paying a prize.
#include <gtest/gtest.h>

#include "meta/MapScene.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "presentation/Popup.h"
#include "progress/GameData.h"
#include "support/MapWorld.h"
#include "support/Shots.h"
#include "vocabulary/SettingsKeys.h"

using namespace pv;

TEST(Pictures, DailyRewardsAndLuckySpin)
{
    MapWorld w;
    GameData::instance->playerCoin = 40;
    w.EnterMap();
    w.Press("DailyRewardsButton");
    ShootPicture(w.engine, "daily_first.png");
    w.Press("ClaimButton");
    ShootPicture(w.engine, "daily_claimed_panel.png");
    w.Press("RewardOkButton");
    ShootPicture(w.engine, "daily_countdown.png");
    w.CloseDialog("DailyRewardsPopup(Clone)");

    // Three days claimed, the fourth due.
    PlayerPrefs::SetInt(SettingsKeys::LastReward, 3);
    PlayerPrefs::SetString(SettingsKeys::LastRewardTime, "2026-05-31T08:00:00.0000000+00:00");
    w.Press("DailyRewardsButton");
    ShootPicture(w.engine, "daily_day4.png");
    w.CloseDialog("DailyRewardsPopup(Clone)");

    w.Press("LuckySpinButton");
    ShootPicture(w.engine, "spin_free.png");
    w.Press("FreeTurnButton", 60);
    ShootPicture(w.engine, "spin_turning.png");
    w.Step(240);
    ShootPicture(w.engine, "spin_won.png");
    w.Step(60);
    ShootPicture(w.engine, "spin_paid_offer.png");
}
