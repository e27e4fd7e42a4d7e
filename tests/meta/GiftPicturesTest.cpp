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

namespace
{
void Press(MapWorld& w, const std::string& name, int frames = 40)
{
    GameObject* o = GameObject::Find(name);
    ASSERT_NE(o, nullptr) << name;
    w.Tap(o, frames);
}

void CloseDialog(MapWorld& w, const std::string& copy)
{
    MapWorld::Dialog(copy)->GetComponent<Popup>()->Close();
    w.Step(40);
}
} // namespace

TEST(Pictures, DailyRewardsAndLuckySpin)
{
    MapWorld w;
    GameData::instance->playerCoin = 40;
    w.EnterMap();
    Press(w, "DailyRewardsButton");
    ShootPicture(w.engine, "daily_first.png");
    Press(w, "ClaimButton");
    ShootPicture(w.engine, "daily_claimed_panel.png");
    Press(w, "RewardOkButton");
    ShootPicture(w.engine, "daily_countdown.png");
    CloseDialog(w, "DailyRewardsPopup(Clone)");

    // Three days claimed, the fourth due.
    PlayerPrefs::SetInt(SettingsKeys::LastReward, 3);
    PlayerPrefs::SetString(SettingsKeys::LastRewardTime, "2026-05-31T08:00:00.0000000+00:00");
    Press(w, "DailyRewardsButton");
    ShootPicture(w.engine, "daily_day4.png");
    CloseDialog(w, "DailyRewardsPopup(Clone)");

    Press(w, "LuckySpinButton");
    ShootPicture(w.engine, "spin_free.png");
    Press(w, "FreeTurnButton", 60);
    ShootPicture(w.engine, "spin_turning.png");
    w.Step(240);
    ShootPicture(w.engine, "spin_won.png");
    w.Step(60);
    ShootPicture(w.engine, "spin_paid_offer.png");
}
