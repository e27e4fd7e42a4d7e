// The lucky spin on a clock the test moves: the first free turn, the free turn's countdown and its
// return a day later, every sector's prize (and that its picture stops under the pointer), paid
// turns with and without the coins, clock faults, and closing the popup while the wheel turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "meta/FortuneWheelManager.h"
#include "meta/LocalTicks.h"
#include "meta/MapScene.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "presentation/Popup.h"
#include "progress/GameData.h"
#include "support/MapWorld.h"

using namespace pv;

namespace
{

constexpr int64_t kHour = 3600;
const std::string kPopup = "LuckySpinPopup(Clone)";
const std::string& kTicksKey = FortuneWheelManager::LAST_FREE_TURN_TIME_NAME;

FortuneWheelManager& Wheel()
{
    return *MapWorld::Dialog(kPopup)->GetComponent<FortuneWheelManager>();
}

void OpenWheel(MapWorld& w)
{
    w.Tap(GameObject::Find("LuckySpinButton"), 30);
    ASSERT_NE(MapWorld::Dialog(kPopup), nullptr);
}

bool Shown(const char* name)
{
    GameObject* o = MapWorld::Dialog(kPopup)->FindChild(name);
    return o && o->activeSelf();
}

std::string Countdown()
{
    return Wheel().NextFreeTurnTimerText->text;
}

int Played(MapWorld& w, const std::string& clip)
{
    return dynamic_cast<RecordingAudio&>(*w.engine.audio).CountOf(clip);
}

// Every counter of the player data that a prize can change: the balance and the eight stocks.
std::vector<int> Counters()
{
    const GameData& d = *GameData::instance;
    return {d.playerCoin,  d.singleBreaker,  d.rowBreaker,   d.columnBreaker,   d.rainbowBreaker,
            d.ovenBreaker, d.beginFiveMoves, d.beginRainbow, d.beginBombBreaker};
}

} // namespace

TEST(LuckySpin, AFirstOpeningHasAFreeTurnAndTakingItStartsADaysCountdown)
{
    MapWorld w;
    w.EnterMap();
    const int64_t opened = LocalTicks::Now();
    OpenWheel(w);
    EXPECT_EQ(LocalTicks::ParseDecimal(PlayerPrefs::GetString(kTicksKey)),
              opened - 7 * 24 * kHour * LocalTicks::kPerSecond);
    EXPECT_EQ(Countdown(), "  Ready!");
    EXPECT_TRUE(Shown("FreeTurnButton"));
    EXPECT_FALSE(Shown("PaidTurnButton"));

    w.Tap(MapWorld::Dialog(kPopup)->FindChild("FreeTurnButton"), 1);
    w.Step(7); // the press acts 0.1 s later; the buttons follow on the next frame
    ASSERT_TRUE(Wheel()._isStarted);
    EXPECT_EQ(Played(w, Wheel().spinClip), 1);
    EXPECT_EQ(PlayerPrefs::GetString(kTicksKey), LocalTicks::DecimalText(LocalTicks::Now()));
    EXPECT_FALSE(Shown("FreeTurnButton"));
    EXPECT_FALSE(Shown("PaidTurnButton")) << "no button while the wheel turns";
    EXPECT_EQ(Countdown(), "  24:00:00");
    const std::vector<int> before = Counters();
    w.Step(245);
    EXPECT_FALSE(Wheel()._isStarted);
    EXPECT_NE(Counters(), before) << "the turn paid a prize";
    EXPECT_EQ(Played(w, "Sounds/coinAdd"), 1);

    // The next free turn: exactly a day after the last one was taken.
    const int64_t taken = *LocalTicks::ParseDecimal(PlayerPrefs::GetString(kTicksKey));
    w.Clock().offsetSeconds += (taken - LocalTicks::Now()) / LocalTicks::kPerSecond + 24 * kHour - 1;
    w.Step();
    EXPECT_EQ(Countdown(), "  00:00:01");
    EXPECT_FALSE(Shown("FreeTurnButton"));
    w.Step(60);
    EXPECT_EQ(Countdown(), "  Ready!");
    w.Step();
    EXPECT_TRUE(Shown("FreeTurnButton"));
}

TEST(LuckySpin, EveryDrawPaysTheSectorThatStopsUnderThePointer)
{
    const std::pair<LUCKY_SPIN_REWARDS, std::vector<int>> prizes[] = {
        {LUCKY_SPIN_REWARDS::FIVE_COINS_REWARD, {5, 0, 0, 0, 0, 0, 0, 0, 0}},
        {LUCKY_SPIN_REWARDS::TEN_COINS_REWARD, {10, 0, 0, 0, 0, 0, 0, 0, 0}},
        {LUCKY_SPIN_REWARDS::TWENTY_COINS_REWARD, {20, 0, 0, 0, 0, 0, 0, 0, 0}},
        {LUCKY_SPIN_REWARDS::THIRTY_COINS_REWARD, {30, 0, 0, 0, 0, 0, 0, 0, 0}},
        {LUCKY_SPIN_REWARDS::SINGLE_BREAKER_REWARD, {0, 2, 0, 0, 0, 0, 0, 0, 0}},
        {LUCKY_SPIN_REWARDS::ROW_BREAKER_REWARD, {0, 0, 2, 0, 0, 0, 0, 0, 0}},
        {LUCKY_SPIN_REWARDS::COL_BREAKER_REWARD, {0, 0, 0, 2, 0, 0, 0, 0, 0}},
        {LUCKY_SPIN_REWARDS::RAINBOW_BREAKER_REWARD, {0, 0, 0, 0, 2, 0, 0, 0, 0}},
        {LUCKY_SPIN_REWARDS::OVEN_BREAKER_REWARD, {0, 0, 0, 0, 0, 2, 0, 0, 0}},
        {LUCKY_SPIN_REWARDS::BEGIN_FIVE_MOVE_REWARD, {0, 0, 0, 0, 0, 0, 2, 0, 0}},
        {LUCKY_SPIN_REWARDS::BEGIN_RAINBOW_REWARD, {0, 0, 0, 0, 0, 0, 0, 2, 0}},
        {LUCKY_SPIN_REWARDS::BEGIN_BOMB_BREAKER_REWARD, {0, 0, 0, 0, 0, 0, 0, 0, 2}},
    };
    MapWorld w;
    GameData::instance->ovenBreaker = 1; // two oven boosters on a stock of one make three
    w.EnterMap();
    OpenWheel(w);
    FortuneWheelManager& wheel = Wheel();
    std::vector<LUCKY_SPIN_REWARDS> won;
    for (int draw = 0; draw < 12; ++draw)
    {
        SCOPED_TRACE("draw " + std::to_string(draw));
        // A turn as TurnWheel makes it, with the draw chosen here.
        wheel._finalAngle = -(wheel._sectorsAngles[draw] + 1800);
        wheel._currentLerpRotationTime = 0;
        wheel._isStarted = true;
        const std::vector<int> before = Counters();
        w.Step(245);
        ASSERT_FALSE(wheel._isStarted);
        const int sector = draw == 11 ? 1 : 12 - draw;
        const LUCKY_SPIN_REWARDS prize = wheel.Sector(sector);
        won.push_back(prize);
        std::vector<int> gained = Counters();
        for (size_t k = 0; k < gained.size(); ++k) gained[k] -= before[k];
        for (const auto& [award, expected] : prizes)
            if (award == prize)
            {
                EXPECT_EQ(gained, expected);
            }
        // The sector's picture stands straight above the wheel's centre, under the pointer.
        const Vector3 centre = wheel.Circle->Position();
        const Vector3 at = wheel.Circle->FindChild("Sector" + std::to_string(sector))->Position();
        EXPECT_NEAR(at.x, centre.x, 0.5f);
        EXPECT_GT(at.y, centre.y + 100);
        EXPECT_NEAR(std::fmod(wheel.Circle->localRotation - wheel._finalAngle, 360.0f), 0, 1e-3f);
    }
    EXPECT_EQ(GameData::instance->ovenBreaker, 3);
    // Each prize stands on exactly one sector.
    std::sort(won.begin(), won.end());
    EXPECT_EQ(std::unique(won.begin(), won.end()), won.end());
    EXPECT_EQ(won.size(), 12u);

    wheel.RewardCoins(static_cast<LUCKY_SPIN_REWARDS>(12));
    EXPECT_TRUE(w.engine.log.Contains("Default award"));
}

TEST(LuckySpin, APaidTurnNeedsTheCoinsAndCostsThemAtOnce)
{
    MapWorld w;
    GameData::instance->playerCoin = 24;
    PlayerPrefs::SetString(kTicksKey, LocalTicks::DecimalText(LocalTicks::Now())); // the free turn is taken
    w.EnterMap();
    OpenWheel(w);
    FortuneWheelManager& wheel = Wheel();
    EXPECT_FALSE(Shown("PaidTurnButton"));
    EXPECT_FALSE(Shown("FreeTurnButton"));
    EXPECT_TRUE(Shown("NoTurnNote"));
    wheel.TurnWheelButtonClick();
    wheel.TurnWheelForCoins();
    wheel.TurnWheelForFree();
    w.Step();
    EXPECT_FALSE(wheel._isStarted);
    EXPECT_EQ(GameData::instance->playerCoin, 24);

    GameData::instance->SavePlayerCoin(25);
    w.engine.Steps(1);
    w.Tap(GameObject::Find("LuckySpinPopup(Clone)")->FindChild("Close"), 40);
    OpenWheel(w);
    EXPECT_TRUE(Shown("PaidTurnButton"));
    w.Tap(MapWorld::Dialog(kPopup)->FindChild("PaidTurnButton"), 10);
    FortuneWheelManager& again = Wheel();
    ASSERT_TRUE(again._isStarted);
    EXPECT_EQ(GameData::instance->playerCoin, 0);
    EXPECT_EQ(w.Map().coinText->text, "0");
    EXPECT_EQ(Played(w, "Sounds/coinPay"), 1);
    EXPECT_EQ(again.DeltaCoinsText->text, "-25");
    EXPECT_TRUE(Shown("DeltaCoinsText"));
    w.Step(60);
    EXPECT_FALSE(Shown("DeltaCoinsText"));
    EXPECT_EQ(again.CurrentCoinsText->text, "0");
    again.TurnWheelForCoins(); // a second turn while the first runs, and without the coins
    w.Step(200);
    EXPECT_FALSE(again._isStarted);
    EXPECT_GE(GameData::instance->playerCoin, 0);
}

TEST(LuckySpin, ClockFaultsNeverLockTheWheelForMoreThanADay)
{
    struct Case
    {
        const char* what;
        const char* stored; // the stored count, or null for a free turn taken hoursAgo before now
        int64_t hoursAgo;
        const char* countdown;
    };
    const Case cases[] = {
        {"a free turn taken 23 hours ago", nullptr, 23, "  01:00:00"},
        {"the clock moved back two days", nullptr, -48, "  24:00:00"},
        {"a count that cannot be read", "12ab", 0, "  Ready!"},
        {"a count past the calendar", "99999999999999999999", 0, "  Ready!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MapWorld w;
        w.EnterMap();
        PlayerPrefs::SetString(
            kTicksKey, c.stored ? std::string(c.stored)
                                : LocalTicks::DecimalText(LocalTicks::Now() -
                                                          c.hoursAgo * kHour * LocalTicks::kPerSecond));
        OpenWheel(w);
        EXPECT_EQ(Countdown(), c.countdown);
        const std::optional<int64_t> rewritten = LocalTicks::ParseDecimal(PlayerPrefs::GetString(kTicksKey));
        ASSERT_TRUE(rewritten.has_value()) << "the store holds a readable count again";
        EXPECT_LE(*rewritten, LocalTicks::Now());
        if (c.stored)
        {
            EXPECT_TRUE(w.engine.log.Contains("cannot be read"));
        }
    }
}

TEST(LuckySpin, ClosingThePopupWhileTheWheelTurnsStillPaysThePrize)
{
    MapWorld w;
    w.EnterMap();
    OpenWheel(w);
    const std::vector<int> before = Counters();
    w.Tap(MapWorld::Dialog(kPopup)->FindChild("FreeTurnButton"), 30);
    ASSERT_TRUE(Wheel()._isStarted);
    MapWorld::Dialog(kPopup)->GetComponent<Popup>()->Close();
    w.Step(40);
    ASSERT_EQ(MapWorld::Dialog(kPopup), nullptr);
    EXPECT_NE(Counters(), before);
    // And the free turn is spent: reopened, the wheel counts down.
    OpenWheel(w);
    EXPECT_NE(Countdown(), "  Ready!");
}
