// The map's rewarded videos: a life or coins per video, paid when the panel after it is confirmed;
// at most thirty a day, counted under the day of the year, across midnight and a year's end; a
// life video with full lives and a video that fails neither count nor pay; the popup of no video
// and its second try; one video for two quick taps.
#include <gtest/gtest.h>

#include "meta/MapScene.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "presentation/Popup.h"
#include "progress/GameData.h"
#include "support/MapWorld.h"
#include "support/Taps.h"
#include "vocabulary/Configure.h"
#include "vocabulary/SettingsKeys.h"

using namespace pv;

namespace
{

class MapVideos : public ::testing::Test
{
  protected:
    MapWorld w;

    void SetUp() override
    {
        w.EnterMap();
        StepSeconds(w.engine, 1.2); // the first video has loaded
    }
    MapScene& Map() { return w.Map(); }
    // The local clock reads this from now on.
    void SetClock(const DateTime& at) { w.Clock().offsetSeconds += at.SecondsSince(Clock::Now()); }
    // A panel's dialog is open, not on its way out.
    bool Shown(const Handle<GameObject>& panel) const
    {
        const GameObject* p = panel.Get();
        return p && !p->IsRemoved() && !p->GetComponent<Popup>()->Closing();
    }
    std::string Info() { return Map().text_video_infor->text; }
    int Coins() const { return GameData::instance->playerCoin; }
    int Requests() const
    {
        int n = 0;
        for (const std::string& line : w.engine.log.Lines())
            n += line == "AdManager : on request reward videos";
        return n;
    }
};

const char* const kLimit =
    "Sorry but you viewed video 30 times.\nSo now you can't view more.\nPlease comeback tomorrow !";

} // namespace

TEST_F(MapVideos, TheThirtiethVideoOfADayLeavesNoneAndPaysOnlyWhenItsPanelIsConfirmed)
{
    Map().setVideo_Count(29);
    w.Press("VideoCoinButton", 10);
    FinishVideo(w.engine, true);
    EXPECT_EQ(Map().getVideo_Count(), 30) << "counted as soon as it was watched";
    ASSERT_TRUE(Shown(Map().panel_video_count));
    EXPECT_EQ(Map().text_video_count->text,
              "You have only 0 times to view video on day.\nUsing it be careful.");
    EXPECT_EQ(Coins(), 0) << "not paid yet";

    w.Press("VideoCountOkButton");
    EXPECT_EQ(Coins(), 20);
    EXPECT_EQ(Map().coinText->text, "20");
    EXPECT_FALSE(Shown(Map().panel_video_count));

    w.Press("VideoCoinButton");
    EXPECT_TRUE(Shown(Map().panel_video_infor));
    EXPECT_EQ(Info(), kLimit);
    EXPECT_EQ(MapWorld::Dialog(kHouseVideo), nullptr);
    w.Press("VideoInfoOkButton");
    EXPECT_FALSE(Shown(Map().panel_video_infor));
    EXPECT_EQ(Map().getVideo_Count(), 30);
}

TEST_F(MapVideos, ALifeVideoPaysALifeButNotWithFullLivesAndAFailedVideoNeitherCountsNorPays)
{
    Configure& lives = *Configure::instance;
    w.Press("VideoLifeButton");
    EXPECT_EQ(Info(), "Your life is full so you can't get more life !");
    EXPECT_EQ(Requests(), 0);
    w.Press("VideoInfoOkButton");

    lives.life = lives.maxLife - 2;
    w.Press("VideoLifeButton", 10);
    FinishVideo(w.engine, false); // closed early
    EXPECT_EQ(Map().getVideo_Count(), 0);
    EXPECT_FALSE(Shown(Map().panel_video_count));
    ASSERT_NE(MapWorld::Dialog("VideoTimeoutPopup(Clone)"), nullptr);
    w.CloseDialog("VideoTimeoutPopup(Clone)");

    StepSeconds(w.engine, 1.2);
    w.Press("VideoLifeButton", 10);
    FinishVideo(w.engine, true);
    w.Press("VideoCountOkButton");
    EXPECT_EQ(lives.life, lives.maxLife - 1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Map().getVideo_Count(), 1);
}

TEST_F(MapVideos, TheDaysCountEndsAtMidnightAndAtTheYearsEnd)
{
    struct Case
    {
        DateTime evening, morning;
        const char* key; // of the morning
    } cases[] = {
        {{2026, 6, 1, 23, 59, 30}, {2026, 6, 2, 0, 0, 30}, "153"},
        {{2026, 12, 31, 23, 59, 30}, {2027, 1, 1, 0, 0, 30}, "1"},
        {{2028, 12, 31, 23, 59, 30}, {2029, 1, 1, 0, 0, 30}, "1"}, // day 366 of a leap year
    };
    for (const Case& c : cases)
    {
        SetClock(c.evening);
        Map().setVideo_Count(30);
        w.Press("VideoCoinButton");
        EXPECT_EQ(Info(), kLimit);
        w.Press("VideoInfoOkButton");

        SetClock(c.morning);
        EXPECT_EQ(Map().getVideo_Count(), 0);
        w.Press("VideoCoinButton", 10);
        FinishVideo(w.engine, true);
        w.Press("VideoCountOkButton");
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), 1) << c.key;
        StepSeconds(w.engine, 1.2);
    }
}

TEST_F(MapVideos, ACountFromTheSameDayAYearAgoIsNotToday)
{
    SetClock({2026, 6, 1, 10, 0, 0});
    Map().setVideo_Count(30);
    SetClock({2027, 6, 1, 10, 0, 0}); // day 152 again
    EXPECT_EQ(PlayerPrefs::GetInt(SettingsKeys::VideosOnDay(152)), 30);
    EXPECT_EQ(Map().getVideo_Count(), 0);
    Map().setVideo_Count(1);
    EXPECT_EQ(Map().getVideo_Count(), 1);
}

TEST_F(MapVideos, TwoQuickTapsAskForOneVideo)
{
    Map().WatchVideoForCoinButtonClick(20);
    Map().WatchVideoForCoinButtonClick(20);
    EXPECT_EQ(Requests(), 1);
    FinishVideo(w.engine, true);
    w.Press("VideoCountOkButton");
    EXPECT_EQ(Coins(), 20) << "one reward";
}

TEST_F(MapVideos, TheBackKeyAnswersTheDialogAfterAVideoAsItsButtonDoes)
{
    w.Press("VideoCoinButton", 10);
    FinishVideo(w.engine, true);
    ASSERT_TRUE(Shown(Map().panel_video_count));
    w.engine.input.Push({PointerEvent::Type::Back, {}});
    w.Step(40);
    EXPECT_FALSE(Shown(Map().panel_video_count));
    EXPECT_EQ(Coins(), 20) << "paid as Collect pays";
    EXPECT_FALSE(w.engine.quitRequested);
}

TEST_F(MapVideos, ThePopupOfNoVideoTriesAgainAndPaysTheVideosCoins)
{
    Map().WatchVideoFailed();
    w.Step(40);
    const char* popup = "VideoTimeoutPopup(Clone)";
    ASSERT_NE(MapWorld::Dialog(popup), nullptr);

    Configure::instance->watchVideoCoin = 15;
    TapIn(w.engine, popup, "WatchVideoButton");
    FinishVideo(w.engine, true);
    EXPECT_EQ(Coins(), 15);
    EXPECT_EQ(Map().coinText->text, "15");

    // No video has loaded again yet: the popup says so again and stays the only one.
    TapIn(w.engine, popup, "WatchVideoButton");
    EXPECT_TRUE(w.engine.log.Contains("WatchedVideoFailed"));
    int open = 0;
    for (const auto& root : w.engine.world.Roots())
        if (GameObject* canvas = root->name == "Canvas" ? root.get() : nullptr)
            for (const auto& child : canvas->Children()) open += child->name == popup;
    EXPECT_EQ(open, 1);
    EXPECT_EQ(Map().getVideo_Count(), 0) << "the popup's videos are not the map's";
}
