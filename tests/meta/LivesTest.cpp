// Lives on the wall clock: the countdown on the map, the catch-up after the background or a
// closed game, the labels, spending a life, and refilling them in the lives popup.
#include <gtest/gtest.h>

#include "progress/GameData.h"
#include "meta/Life.h"
#include "meta/LifePopup.h"
#include "meta/MapScene.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "presentation/PopupOpener.h"
#include "support/MapWorld.h"
#include "vocabulary/Configure.h"

using namespace pv;

namespace
{

// Five lives, one every thirty minutes, twenty coins a life.
void Tune(int hours = 0, int minutes = 30, int seconds = 0)
{
    Configure& c = *Configure::instance;
    c.maxLife = 5;
    c.lifeRecoveryHour = hours;
    c.lifeRecoveryMinute = minutes;
    c.lifeRecoverySecond = seconds;
    c.recoveryCostPerLife = 20;
}

Life& Bar()
{
    return *GameObject::Find("LifeBar")->GetComponent<Life>();
}
Configure& Lives()
{
    return *Configure::instance;
}

// The game goes to the background with these lives and comes back after the seconds given.
void AwayFor(MapWorld& w, int life, float timer, int64_t seconds)
{
    Lives().life = life;
    Lives().timer = timer;
    w.engine.Pause(true);
    w.Clock().offsetSeconds += seconds;
    w.engine.Pause(false);
    EXPECT_FALSE(Bar().runTimer);
    w.Step();
}

} // namespace

TEST(Lives, BackAfterSixtyFiveMinutesGainsTwoLivesAndKeepsFiveMinutesOfTheCountdown)
{
    MapWorld w;
    Tune();
    w.EnterMap();
    AwayFor(w, 2, 600, 65 * 60);
    EXPECT_EQ(Lives().life, 4);
    EXPECT_NEAR(Lives().timer, 300, 0.1);
    EXPECT_TRUE(Bar().runTimer);
    EXPECT_EQ(Bar().lifeText->text, "4");
    EXPECT_EQ(Bar().timerText->text, "04:59");
}

TEST(Lives, BackAfterWholePeriodsAndMoreThanTheCountdownLeftGainsTheLifeDueAfterThem)
{
    MapWorld w;
    Tune();
    w.EnterMap();
    // Lives were due 10 s and 30 min 10 s after leaving; 5 s of the next countdown have gone.
    AwayFor(w, 2, 10, 30 * 60 + 15);
    EXPECT_EQ(Lives().life, 4);
    EXPECT_NEAR(Lives().timer, 30 * 60 - 5, 0.1);
}

TEST(Lives, AwayLongerThanTheMissingLivesTakeFillsThemAndStopsTheCountdown)
{
    MapWorld w;
    Tune();
    w.EnterMap();
    AwayFor(w, 2, 600, 3 * 30 * 60 + 1);
    EXPECT_EQ(Lives().life, 5);
    EXPECT_EQ(Lives().timer, 0);
    EXPECT_FALSE(Bar().runTimer);
    EXPECT_EQ(Bar().timerText->text, "5/5");
}

TEST(Lives, TimeWithTheGameClosedIsCaughtUpWhenTheMapOpens)
{
    MapWorld w;
    Tune();
    // What the last run saved as it quit, an hour and five minutes ago.
    PlayerPrefs::SetInt(Configure::stringLife, 2);
    PlayerPrefs::SetFloat(Configure::stringTimer, 600);
    PlayerPrefs::SetString(Configure::exit_date_time, Clock::Now().AddSeconds(-65 * 60).ToString());
    w.EnterMap();
    EXPECT_EQ(Lives().life, 4);
    EXPECT_NEAR(Lives().timer, 300, 0.1);

    // Quitting saves the lives for the next run.
    w.engine.NotifyQuit();
    EXPECT_EQ(PlayerPrefs::GetInt(Configure::stringLife), 4);
    EXPECT_EQ(PlayerPrefs::GetString(Configure::exit_date_time), Clock::Now().ToString());
}

// What a game killed at any moment reads back is what the bar showed: each change of the lives
// is in the settings at once, with the time its countdown stood at, and the countdown between
// changes is not written.
TEST(Lives, EveryChangeIsSavedAsItHappens)
{
    MapWorld w;
    Tune(0, 0, 2); // a life every two seconds
    w.EnterMap();
    GameData::instance->playerCoin = 100;
    auto stored = [] { return PlayerPrefs::GetInt(Configure::stringLife, -1); };
    auto storedTimer = [] { return PlayerPrefs::GetFloat(Configure::stringTimer, -1); };

    Bar().ReduceLife(1); // spent: the countdown starts with it
    EXPECT_EQ(stored(), 4);
    EXPECT_EQ(storedTimer(), 2);
    EXPECT_EQ(PlayerPrefs::GetString(Configure::exit_date_time), Clock::Now().ToString());
    w.Step(60);
    EXPECT_EQ(storedTimer(), 2) << "the countdown itself is caught up from the saved time";
    w.Step(65);
    EXPECT_EQ(Lives().life, 5);
    EXPECT_EQ(stored(), 5) << "back on the countdown";

    Bar().ReduceLife(1);
    Bar().ReduceLife(1);
    w.Step(30);
    EXPECT_EQ(stored(), 3);
    Bar().AddLife(1); // a video's life
    EXPECT_EQ(stored(), 4);
    EXPECT_NEAR(storedTimer(), Lives().timer, 1e-4) << "with the countdown as it stands";
    EXPECT_EQ(PlayerPrefs::GetString(Configure::exit_date_time), Clock::Now().ToString());

    GameObject* popup = w.Map().lifePopup->OpenPopup();
    w.Step(30);
    w.Tap(popup->GetComponent<LifePopup>()->recoveryButton.Get());
    EXPECT_EQ(stored(), 5) << "refilled for coins";
    EXPECT_EQ(storedTimer(), 0);

    // Away for a while: the lives the catch-up gives are saved when it gives them.
    Bar().ReduceLife(1);
    Bar().ReduceLife(1);
    w.engine.LoadSceneNow("start");
    w.Clock().offsetSeconds += 3;
    w.EnterMap();
    EXPECT_EQ(Lives().life, 4);
    EXPECT_EQ(stored(), 4);
}

// Spent on the popup and straight into the level, with no frame of the map between: the way back
// counts the time away from a countdown that began with the spending.
TEST(Lives, ALifeSpentAsTheMapIsLeftIsNotGivenBackOnTheWayBack)
{
    MapWorld w;
    Tune();
    w.EnterMap();
    Bar().ReduceLife(1);
    w.engine.LoadSceneNow("play");
    w.Step(10 * 60);
    w.EnterMap();
    EXPECT_EQ(Lives().life, 4);
    EXPECT_NEAR(Lives().timer, 30 * 60 - 10, 0.5);
}

TEST(Lives, TheFirstStartFillsTheLivesAndWritesThemAtOnce)
{
    MapWorld w;
    Tune();
    ASSERT_FALSE(PlayerPrefs::HasKey(Configure::stringLife));
    w.EnterMap();
    EXPECT_EQ(PlayerPrefs::GetInt(Configure::stringLife), 5);
    EXPECT_EQ(Bar().lifeText->text, "5");
    EXPECT_EQ(Bar().timerText->text, "5/5");
}

TEST(Lives, OnTheMapALifeComesBackEachPeriodOfFrameTime)
{
    MapWorld w;
    Tune(0, 0, 2);
    w.EnterMap();
    Bar().ReduceLife(1);
    EXPECT_EQ(Lives().exitDateTime, Clock::Now().ToString());
    w.Step();
    EXPECT_EQ(Lives().life, 4);
    EXPECT_TRUE(Bar().runTimer);
    EXPECT_EQ(Bar().timerText->text, "00:01");
    w.Step(118);
    EXPECT_EQ(Lives().life, 4);
    w.Step(2);
    EXPECT_EQ(Lives().life, 5);
    EXPECT_FALSE(Bar().runTimer);
    EXPECT_EQ(Lives().timer, 0);
}

TEST(Lives, TheCountdownShowsHoursOnlyWhenALifeTakesAnHourOrMore)
{
    struct Case
    {
        int hours, minutes;
        const char* shown;
    } cases[] = {{0, 30, "29:59"}, {1, 30, "01:29:59"}};
    for (const Case& c : cases)
    {
        MapWorld w;
        Tune(c.hours, c.minutes);
        w.EnterMap();
        Bar().ReduceLife(1);
        w.Step(30);
        EXPECT_EQ(Bar().timerText->text, c.shown) << c.hours << " h " << c.minutes << " min";
    }
}

TEST(Lives, SpendingALifeAtNoneKeepsNone)
{
    MapWorld w;
    Tune();
    w.EnterMap();
    Lives().life = 0;
    Bar().ReduceLife(3);
    EXPECT_EQ(Lives().life, 0);
    Bar().AddLife(9);
    EXPECT_EQ(Lives().life, 5);
}

TEST(Lives, QuittingDuringALevelKeepsTheTimeSinceTheMapWasLeft)
{
    MapWorld w;
    Tune();
    w.EnterMap();
    Bar().ReduceLife(1);
    w.Step();
    const std::string left = Clock::Now().ToString();
    w.engine.LoadSceneNow("play");
    w.Step(10 * 60);
    w.engine.NotifyQuit();
    EXPECT_EQ(PlayerPrefs::GetString(Configure::exit_date_time), left);
    EXPECT_NE(left, Clock::Now().ToString());
}

TEST(Lives, TimeOnTheMapIsNotCountedAgainOnTheWayBack)
{
    MapWorld w;
    Tune(0, 1, 0);
    w.EnterMap();
    Bar().ReduceLife(1);
    w.Step(30 * 60); // half a minute on the map
    w.engine.LoadSceneNow("start");
    w.Step(10 * 60); // ten seconds elsewhere
    w.EnterMap();
    EXPECT_EQ(Lives().life, 4);
    EXPECT_NEAR(Lives().timer, 20, 0.5);
}

TEST(LifePopup, FullLivesShowNoRefill)
{
    MapWorld w;
    Tune();
    w.EnterMap();
    GameObject* popup = w.Map().lifePopup->OpenPopup();
    w.Step();
    auto& lives = *popup->GetComponent<LifePopup>();
    EXPECT_EQ(lives.text->text, "Life: 5/5");
    EXPECT_FALSE(lives.recoveryButton->activeSelf());
    EXPECT_FALSE(lives.costText->gameObject->Parent()->activeSelf());
}

TEST(LifePopup, RefillsTheMissingLivesForTheirCoinsOrDoesNothing)
{
    MapWorld w;
    Tune();
    w.EnterMap();
    Lives().life = 3;
    GameData::instance->playerCoin = 39;
    GameObject* popup = w.Map().lifePopup->OpenPopup();
    w.Step(30);
    auto& lives = *popup->GetComponent<LifePopup>();
    EXPECT_EQ(lives.text->text, "Life: 3/5");
    EXPECT_EQ(lives.cost, 40);
    EXPECT_EQ(lives.costText->text, "40");

    w.Tap(lives.recoveryButton.Get()); // one coin short
    EXPECT_EQ(Lives().life, 3);
    EXPECT_EQ(GameData::instance->playerCoin, 39);

    GameData::instance->playerCoin = 50;
    w.Tap(lives.recoveryButton.Get());
    EXPECT_EQ(Lives().life, 5);
    EXPECT_EQ(GameData::instance->playerCoin, 10);
    EXPECT_EQ(w.Map().coinText->text, "10");
    EXPECT_EQ(lives.text->text, "Life: 5/5");
    EXPECT_FALSE(lives.recoveryButton->activeSelf());
    EXPECT_EQ(dynamic_cast<RecordingAudio&>(*w.engine.audio).CountOf("Sounds/coinPay"), 1);
}
