// The daily reward calendar on a clock the test moves: what is due after each kind of gap (and
// after clock faults), claiming every day of the row from the map, the countdown to the next gift,
// claims of the wrong day, and the testing controls. Also the stored times' round-trip text.
#include <gtest/gtest.h>

#include "meta/DailyRewardUI.h"
#include "meta/DailyRewards.h"
#include "meta/DailyRewardsInterface.h"
#include "meta/LocalTicks.h"
#include "meta/MapScene.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "progress/GameData.h"
#include "support/MapWorld.h"
#include "vocabulary/SettingsKeys.h"

using namespace pv;

namespace
{

// In seconds, the unit of the clock's offset and of the gaps in the cases below.
constexpr int64_t kHour = 3600;
const std::string kPopup = "DailyRewardsPopup(Clone)";

// Puts the game's clock at t (whole seconds).
void SetNow(MapWorld& w, const DateTime& t)
{
    // Adds the difference to the offset already in force instead of replacing it. If the clock
    // reads 10:00 and t is 12:00, the offset grows by 7200.
    w.Clock().offsetSeconds += t.ToSeconds() - Clock::Now().ToSeconds();
}

void MoveClock(MapWorld& w, int64_t seconds)
{
    // Negative seconds turn the clock back.
    w.Clock().offsetSeconds += seconds;
}

// A claim of day `day` stored as made `ago` seconds before now.
void ClaimedAgo(int day, int64_t ago)
{
    // The day and the time belong together, so both are written. A negative `ago` puts the claim
    // in the future: -72 hours stores now plus 72 hours.
    PlayerPrefs::SetInt(SettingsKeys::LastReward, day);
    PlayerPrefs::SetString(SettingsKeys::LastRewardTime,
                           LocalTicks::RoundTripText(LocalTicks::Now() - ago * LocalTicks::kPerSecond));
}

// Null while the popup is not open, which the two helpers below use as their test for open and
// closed.
DailyRewardsInterface* Popup()
{
    GameObject* o = MapWorld::Dialog(kPopup);
    return o ? o->GetComponent<DailyRewardsInterface>() : nullptr;
}

void OpenPopup(MapWorld& w)
{
    w.Tap(GameObject::Find("DailyRewardsButton"), 30);
    // A failed ASSERT leaves just this helper, not the test that called it, so the caller would go
    // on without a popup.
    ASSERT_NE(Popup(), nullptr);
}

void ClosePopup(MapWorld& w)
{
    w.Tap(MapWorld::Dialog(kPopup)->FindChild("Close"), 40);
    ASSERT_EQ(Popup(), nullptr);
}

// The tiles as letters: C claimed, A available, - to come.
std::string Tiles()
{
    std::string s;
    GameObject* grid = MapWorld::Dialog(kPopup)->FindChild("DailyRewardsGroup");
    // Hidden children and those without a DailyRewardUI are skipped. Claimed is tested first, so a
    // tile with both flags set reads as C.
    for (const auto& child : grid->Children())
        if (child->activeSelf())
            if (const DailyRewardUI* tile = child->GetComponent<DailyRewardUI>())
                s += tile->isClaimed ? 'C' : tile->isAvailable ? 'A' : '-';
    return s;
}

bool ClaimShown()
{
    return MapWorld::Dialog(kPopup)->FindChild("ClaimButton")->activeSelf();
}

std::string TimeDue()
{
    GameObject* due = MapWorld::Dialog(kPopup)->FindChild("TimeDueText");
    return due->activeSelf() ? due->GetComponent<Text>()->text : "";
}

int Coins()
{
    return GameData::instance->playerCoin;
}

} // namespace

TEST(DailyRewards, WhatIsDueAfterEachGapAndClockFault)
{
    struct Case
    {
        const char* what;
        int lastDay;
        int64_t ago;            // seconds before now; negative: the clock reads earlier than the claim
        const char* storedText; // used instead of a claim time when set
        int available;
        const char* tiles;
        const char* due;
    };
    // The gaps show the rule. 23 hours after a claim there is one hour left to wait, 25 or 30
    // hours after it the next day is due, and after 50 hours the row starts again at day 1. Day 7
    // is followed by day 1, and a claim from the future restarts a full day's wait.
    const Case cases[] = {
        {"nothing stored", 0, 0, "", 1, "A------", ""},
        {"claimed 23 hours ago", 2, 23 * kHour, nullptr, 0, "CC-----",
         "Return in 01:00:00 to claim your reward"},
        {"claimed 30 hours ago on day 3", 3, 30 * kHour, nullptr, 4, "CCCA---", ""},
        {"claimed 50 hours ago", 3, 50 * kHour, nullptr, 1, "A------", ""},
        {"claimed a year ago", 5, 365 * 24 * kHour, nullptr, 1, "A------", ""},
        {"last day of the row 25 hours ago", 7, 25 * kHour, nullptr, 1, "A------", ""},
        {"a day the row does not have", 9, 25 * kHour, nullptr, 1, "A------", ""},
        {"clock moved back three days", 2, -72 * kHour, nullptr, 0, "CC-----",
         "Return in 24:00:00 to claim your reward"},
        {"a time that cannot be read", 4, 0, "yesterday at noon", 1, "A------", ""},
        {"a date that does not exist", 4, 0, "2026-02-30T10:00:00.0000000+00:00", 1, "A------", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MapWorld w;
        w.EnterMap();
        // A null storedText means that a real claim time is worked out from `ago`.
        if (c.storedText)
        {
            PlayerPrefs::SetInt(SettingsKeys::LastReward, c.lastDay);
            PlayerPrefs::SetString(SettingsKeys::LastRewardTime, c.storedText);
        }
        else
            ClaimedAgo(c.lastDay, c.ago);
        // The claim is stored after the map was entered, so the calendar has to read it from the
        // preferences now and cannot rely on what it found at the start.
        OpenPopup(w);
        const DailyRewards& calendar = DailyRewards::instance();
        EXPECT_EQ(calendar.availableReward, c.available);
        EXPECT_EQ(Tiles(), c.tiles);
        EXPECT_EQ(ClaimShown(), c.available != 0);
        if (*c.due)
        {
            EXPECT_EQ(TimeDue(), c.due);
        }
        // Text that cannot be read has to leave a line in the log besides starting the row again.
        if (c.storedText && *c.storedText)
        {
            EXPECT_TRUE(w.engine.log.Contains("cannot be read"));
        }
    }
}

TEST(DailyRewards, ClaimingEveryDayOfTheRowFromTheMapThenTheRowStartsAgain)
{
    MapWorld w;
    GameData::instance->playerCoin = 5;
    w.EnterMap();
    SetNow(w, {2026, 12, 28, 20, 0, 0}); // the row runs over the year's end
    const std::vector<int> rewards = DailyRewards::instance().rewards;
    ASSERT_EQ(rewards.size(), 7u);
    int expected = 5;
    // Seven rounds go through the row, and the eighth shows that it starts over with day 1.
    for (int day = 1; day <= 8; ++day)
    {
        SCOPED_TRACE("day " + std::to_string(day));
        OpenPopup(w);
        const int due = day <= 7 ? day : 1;
        EXPECT_EQ(DailyRewards::instance().availableReward, due);
        // Counted before the claim, so that exactly one more coin sound can be expected after it.
        const int adds = dynamic_cast<RecordingAudio&>(*w.engine.audio).CountOf("Sounds/coinAdd");
        w.Tap(MapWorld::Dialog(kPopup)->FindChild("ClaimButton"), 30);
        // Days count from 1 and the list from 0, so day 3 pays rewards[2].
        expected += rewards[static_cast<size_t>(due - 1)];
        EXPECT_EQ(Coins(), expected);
        EXPECT_EQ(w.Map().coinText->text, std::to_string(expected));
        EXPECT_EQ(dynamic_cast<RecordingAudio&>(*w.engine.audio).CountOf("Sounds/coinAdd"), adds + 1);
        EXPECT_EQ(PlayerPrefs::GetInt(SettingsKeys::LastReward), due);
        GameObject* panel = MapWorld::Dialog(kPopup)->FindChild("RewardPanel");
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_EQ(panel->FindChild("RewardText")->GetComponent<Text>()->text,
                  "You got " + std::to_string(rewards[static_cast<size_t>(due - 1)]) + " coins!");
        w.Tap(panel->FindChild("RewardOkButton"), 30);
        EXPECT_FALSE(panel->activeSelf());
        // Nothing more today: the button is gone and a second press of it pays nothing.
        EXPECT_FALSE(ClaimShown());
        // Calls the handler directly because the button is hidden and could not be tapped.
        Popup()->OnClaimClick();
        EXPECT_EQ(Coins(), expected);
        ClosePopup(w);
        // 25 hours is past the one-day wait but early enough for the row to continue.
        MoveClock(w, 25 * kHour);
    }
    // The stored time is the claim's, read back exactly.
    const std::string stored = PlayerPrefs::GetString(SettingsKeys::LastRewardTime);
    EXPECT_EQ(LocalTicks::RoundTripText(*LocalTicks::ParseRoundTrip(stored)), stored);
    // The eighth claim comes after seven moves of 25 hours, 175 hours or 7 days and 7 hours in
    // all: from 28 December 20:00 to 5 January 03:00. The comparison stops at the minutes because
    // the stepped frames add some seconds.
    EXPECT_EQ(stored.substr(0, 16), "2027-01-05T03:00");
}

TEST(DailyRewards, TheCountdownEndsExactlyADayAfterTheClaim)
{
    MapWorld w;
    w.EnterMap();
    OpenPopup(w);
    Popup()->OnClaimClick();
    w.Step();
    EXPECT_EQ(TimeDue(), "Return in 24:00:00 to claim your reward");
    // Leaves two seconds of the wait. The frames stepped so far are a small part of a second and
    // do not yet show in the countdown.
    MoveClock(w, 24 * kHour - 2);
    w.Step();
    EXPECT_EQ(TimeDue(), "Return in 00:00:02 to claim your reward");
    EXPECT_FALSE(ClaimShown());
    w.Step(60); // one second on the game's clock
    EXPECT_EQ(TimeDue(), "Return in 00:00:01 to claim your reward");
    // This second carries the claim's age past 24 hours. The popup stays open throughout, so it
    // has to check again while it is stepped.
    w.Step(60);
    EXPECT_TRUE(ClaimShown()) << "the popup sees the gift come due by itself";
    EXPECT_EQ(Tiles(), "CA-----");
}

TEST(DailyRewards, AClockMovedBackPaysNothingAndTheWaitIsOneDayFromThen)
{
    MapWorld w;
    w.EnterMap();
    OpenPopup(w);
    Popup()->OnClaimClick();
    const int coins = Coins();
    ClosePopup(w);
    // The stored claim now lies about 30 hours in the future. Opening the popup in this state
    // starts a new wait of one day from the clock's present reading.
    MoveClock(w, -30 * kHour);
    OpenPopup(w);
    EXPECT_FALSE(ClaimShown());
    EXPECT_EQ(TimeDue(), "Return in 24:00:00 to claim your reward");
    ClosePopup(w);
    // Set right again (forward by what it went back) or left wrong, the next gift comes a day on.
    MoveClock(w, 24 * kHour - 60);
    // One minute short of a day since the clock was found to be wrong, so there is still nothing
    // to claim and the direct call below must not pay.
    OpenPopup(w);
    EXPECT_FALSE(ClaimShown());
    Popup()->OnClaimClick();
    EXPECT_EQ(Coins(), coins);
    ClosePopup(w);
    // The last minute completes the day. The row goes on with day 2, so the clock fault cost the
    // player the wait but not the progress.
    MoveClock(w, 60);
    OpenPopup(w);
    EXPECT_TRUE(ClaimShown());
    EXPECT_EQ(Tiles(), "CA-----");
}

TEST(DailyRewards, OnlyTheDayDueIsPaid)
{
    MapWorld w;
    w.EnterMap();
    ClaimedAgo(2, 30 * kHour);
    DailyRewards& calendar = DailyRewards::instance();
    // The calendar is used without its popup, so the check that opening would bring about is
    // called by hand.
    calendar.CheckRewards();
    ASSERT_EQ(calendar.availableReward, 3);
    // Covers days below the row, days already claimed, days still to come and a day past the end
    // of the row.
    for (const int day : {-1, 0, 1, 2, 4, 7, 8})
    {
        calendar.ClaimPrize(day);
        EXPECT_EQ(Coins(), 0) << "day " << day;
    }
    calendar.ClaimPrize(3);
    EXPECT_EQ(Coins(), calendar.rewards[2]);
    EXPECT_EQ(calendar.availableReward, 0);
    // availableReward is itself 0 now, so merely comparing the day with it would match and let day
    // 0 through.
    calendar.ClaimPrize(0); // nothing is due: day 0 is no day
    EXPECT_EQ(Coins(), calendar.rewards[2]);
}

TEST(DailyRewards, TestingControlsMoveTheCalendarsClockAndForgetTheClaims)
{
    MapWorld w;
    w.EnterMap();
    OpenPopup(w);
    DailyRewardsInterface& popup = *Popup();
    popup.OnClaimClick();
    // An hour forward turns the 24 hours left into 23.
    popup.OnAdvanceHourClick();
    w.Step();
    EXPECT_EQ(TimeDue(), "Return in 23:00:00 to claim your reward");
    // With the hour before, this makes 25 hours since the claim, so day 2 is due. The tiles are
    // checked without a step, so the handler has to refresh them itself.
    popup.OnAdvanceDayClick();
    EXPECT_EQ(Tiles(), "CA-----");
    popup.OnClaimClick();
    EXPECT_EQ(Tiles(), "CC-----");
    popup.OnResetClick();
    EXPECT_EQ(Tiles(), "A------");
    EXPECT_FALSE(PlayerPrefs::HasKey(SettingsKeys::LastRewardTime));
    // The player's popup has no buttons for them.
    for (const char* name : {"ResetButton", "AdvanceDayButton", "AdvanceHourButton"})
        EXPECT_EQ(MapWorld::Dialog(kPopup)->FindChild(name), nullptr);
}

TEST(LocalTicks, RoundTripTextAndDecimalTicksReadBackExactly)
{
    // 2026-06-01 09:00:00 is 639 159 012 000 000 000 ticks after 0001-01-01.
    const int64_t t = LocalTicks::Of({2026, 6, 1, 9, 0, 0});
    EXPECT_EQ(t, 639159012000000000);
    EXPECT_EQ(LocalTicks::Of(DateTime::Zero()), 0);
    // A tick is a ten-millionth of a second, so 1234567 ticks are the seven decimals .1234567.
    const int64_t withFraction = t + 1234567;
    const std::string text = LocalTicks::RoundTripText(withFraction);
    // Just the first 27 characters are compared, because the offset that follows depends on the
    // machine's time zone.
    EXPECT_EQ(text.substr(0, 27), "2026-06-01T09:00:00.1234567");
    EXPECT_EQ(LocalTicks::ParseRoundTrip(text), withFraction);
    // One tick before the new year, which is why 1 is taken from midnight.
    EXPECT_EQ(LocalTicks::ParseRoundTrip("2026-12-31T23:59:59.9999999Z"),
              LocalTicks::Of({2027, 1, 1, 0, 0, 0}) - 1);
    // The offset has to be well formed but is not applied: midnight at -05:30 reads back as
    // midnight, not as 05:30.
    EXPECT_EQ(LocalTicks::ParseRoundTrip("2024-02-29T00:00:00.0000000-05:30"),
              LocalTicks::Of({2024, 2, 29, 0, 0, 0}));
    // The format is strict. Refused are another date order, a blank for the T, a missing or short
    // fraction, hour 24, 29 February in a common year, an offset without its colon, a trailing
    // blank and a sign in the year.
    for (const char* bad : {"", "06/01/2026 09:00:00", "2026-06-01 09:00:00.0000000", "2026-06-01T09:00:00",
                            "2026-06-01T09:00:00.000+00:00", "2026-06-01T24:00:00.0000000",
                            "2025-02-29T00:00:00.0000000", "2026-06-01T09:00:00.0000000+0200",
                            "2026-06-01T09:00:00.0000000+02:00 ", "+026-06-01T09:00:00.0000000"})
        EXPECT_EQ(LocalTicks::ParseRoundTrip(bad), std::nullopt) << bad;

    EXPECT_EQ(LocalTicks::ParseDecimal(LocalTicks::DecimalText(t)), t);
    // The largest value accepted. The list below holds the next number up, which is refused, and
    // one too long for 64 bits.
    EXPECT_EQ(LocalTicks::ParseDecimal("3155378975999999999"), LocalTicks::kMax);
    for (const char* bad : {"", "-1", "12ab", " 12", "3155378976000000000", "99999999999999999999"})
        EXPECT_EQ(LocalTicks::ParseDecimal(bad), std::nullopt) << bad;

    // Hours run on past 24 instead of turning into days: 30 hours and 61 seconds give 30:01:01.
    EXPECT_EQ(LocalTicks::Countdown(30 * kHour * LocalTicks::kPerSecond + 61 * LocalTicks::kPerSecond),
              "30:01:01");
    // A time already past shows as zero, not as a negative countdown.
    EXPECT_EQ(LocalTicks::Countdown(-5), "00:00:00");
}
