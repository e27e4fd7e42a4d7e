// The house advert network under the advert manager, on virtual time and played as a player:
// loads take their moment and can fail, the banner sits at the bottom, the interstitial and the
// rewarded video hold the game paused until they are closed, and the video pays out only when it
// ran to the end.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "services/AdmobManager.h"
#include "services/HouseAdNetwork.h"
#include "services/HouseAdScreens.h"
#include "support/Links.h"
#include "support/Taps.h"

using namespace pv;

namespace
{

// Runs an AdmobManager on top of a HouseAdNetwork by stepping the engine at sixty frames to the
// second, then reads the outcome from counters, the log, the pause flag and the screens found by
// name. The House fixture holds the engine and counts the callbacks; the manager owns the network,
// and raw pointers lead to both. A test first lets the loads finish, then asks for an advert,
// presses its buttons and looks at what came back.
constexpr const char* kVideo = "HouseRewardedVideo(Clone)";
constexpr const char* kInterstitial = "HouseInterstitial(Clone)";

struct House
{
    // Declared first, so it exists before the constructor creates the manager's object and is
    // destroyed after the other members.
    Engine e;
    HouseAdNetwork* net = nullptr; // owned by the manager
    AdmobManager* ads = nullptr;
    int succeeded = 0, failed = 0, done = 0;
    RecordedLinks links;
    // Refers into links, which therefore has to be declared above it.
    std::vector<std::string>& opened = links.opened;

    explicit House(HouseAdSettings settings = {})
    {
        auto network = std::make_unique<HouseAdNetwork>(settings);
        // Taken before the move below empties the unique_ptr.
        net = network.get();
        ads = GameObject::Create("AdmobManager")->AddComponent<AdmobManager>(std::move(network));
        e.Step();
    }
    // Turns seconds into whole frames: 1.1 gives 66 and 0.9 gives 54. Rounding matters because a
    // product such as 1.1 * 60 need not be exact in a double, and truncating could lose a frame.
    void Seconds(double s) { e.Steps(static_cast<int>(std::lround(s * 60))); }
    void RequestVideo()
    {
        ads->RequestRewardVideo([this] { ++succeeded; }, [this] { ++failed; });
    }
    // Presses a button of an advert's screen as a player would.
    void Tap(const char* screen, const char* button) { TapIn(e, screen, button); }
    // Gives an empty text when no video is on screen, so a comparison fails instead of following a
    // null pointer.
    std::string Countdown() const
    {
        GameObject* o = GameObject::Find(kVideo);
        return o ? o->FindChild("Countdown")->GetComponent<Text>()->text : "";
    }
};

} // namespace

TEST(HouseAdNetwork, AdvertsLoadAfterAMomentAndTheBannerSitsAtTheBottomAcrossScenes)
{
    SceneManager::Register("house-advert-scene", [] {});
    House h;
    // With the constructor's frame this makes 55 frames and nothing has loaded; the 12 frames of
    // the next 0.2 seconds bring in both the video and the banner.
    h.Seconds(0.9);
    EXPECT_FALSE(h.ads->IsVideoLoaded());
    EXPECT_FALSE(h.ads->IsBannerShow());
    EXPECT_EQ(GameObject::Find("HouseBanner"), nullptr);
    h.Seconds(0.2);
    EXPECT_TRUE(h.ads->IsVideoLoaded());
    EXPECT_TRUE(h.e.log.Contains("AdManager - HandleRewardBasedVideoLoaded event received"));
    EXPECT_TRUE(h.ads->IsBannerShow());
    EXPECT_EQ(h.ads->GetBannerHeight(), HouseAdScreens::kBannerSize.y);
    GameObject* banner = GameObject::Find("HouseBanner");
    ASSERT_NE(banner, nullptr);
    // The position is that of the banner's middle, measured from the middle of the screen. With a
    // height of 1000 and a banner of 100, say, it would be -450, which puts the lower edge at
    // -500, the screen's bottom.
    EXPECT_FLOAT_EQ(banner->Position().y, -(kReferenceHeight - HouseAdScreens::kBannerSize.y) / 2);

    h.e.LoadSceneNow("house-advert-scene");
    h.e.Step();
    // Compares the pointers, so a banner built anew under the same name in the new scene would
    // fail.
    ASSERT_EQ(GameObject::Find("HouseBanner"), banner);
    h.Tap(HouseAdNetwork::kLayerName, "HouseBanner");
    ASSERT_EQ(h.opened.size(), 1u);
    EXPECT_NE(h.opened[0].find("?id="), std::string::npos) << "the publisher's page";

    h.ads->SetBannerPosition(static_cast<int>(AdPosition::Top));
    EXPECT_FLOAT_EQ(banner->Position().y, (kReferenceHeight - HouseAdScreens::kBannerSize.y) / 2);
}

TEST(HouseAdNetwork, FailedLoadsAreLoggedNothingWaitsForThemAndTheNextLoadCanSucceed)
{
    struct Case
    {
        const char* what;
        HouseAdSettings settings;
        const char* message;
    } cases[] = {
        {"loading set to fail", {.failLoading = true}, "No fill"},
        {"offline", {.offline = true}, "Network Error"},
    };
    for (const Case& c : cases)
    {
        // A new engine and manager for each case, so log lines and counts from one cannot satisfy
        // the next.
        House h(c.settings);
        h.Seconds(1.1);
        EXPECT_TRUE(h.e.log.Contains(
            std::string("HandleRewardBasedVideoFailedToLoad event received with message: ") + c.message))
            << c.what;
        EXPECT_TRUE(h.e.log.Contains(std::string("did not load: ") + c.message)) << c.what;
        EXPECT_EQ(GameObject::Find("HouseBanner"), nullptr) << c.what;
        // With nothing loaded both calls are answered before they return: the video through its
        // failure action, the interstitial through its done action.
        h.RequestVideo();
        h.ads->ShowAdfull([&] { ++h.done; });
        EXPECT_EQ(h.failed, 1) << c.what;
        EXPECT_EQ(h.done, 1) << c.what;

        // The request asked for another video; once the network is back, it loads.
        h.net->settings = {};
        h.Seconds(1.1);
        EXPECT_TRUE(h.ads->IsVideoLoaded()) << c.what;
        // The earlier request ended in failure and is not revived when a video arrives later.
        EXPECT_EQ(h.succeeded, 0) << c.what;
    }
}

TEST(HouseAdNetwork, TheRewardedVideoPaysOutOnlyWhenItRanToTheEnd)
{
    struct Case
    {
        const char* what;
        double closeAfter; // seconds after it opened
        const char* button;
        int succeeded, failed;
    } cases[] = {
        {"watched to the end", 5.5, "CollectButton", 1, 0},
        {"closed early", 2.0, "Close", 0, 1},
    };
    for (const Case& c : cases)
    {
        House h;
        h.Seconds(1.1);
        h.RequestVideo();
        ASSERT_NE(GameObject::Find(kVideo), nullptr) << c.what;
        h.e.Step();
        EXPECT_TRUE(h.e.paused) << c.what << ": the video covers the game";
        h.Seconds(1.2);
        EXPECT_EQ(h.Countdown(), "Reward in 4") << c.what;
        h.e.Pause(true); // the window loses focus and gets it back meanwhile
        h.e.Pause(false);
        EXPECT_TRUE(h.e.paused) << c.what;
        // closeAfter counts from the opening, so the time already run is taken off: 5.5 leaves 4.3
        // seconds, or 258 frames, and 2.0 leaves 0.8, or 48.
        h.Seconds(c.closeAfter - 1.2);
        // Even the video that ran to its end answers only when a button closes it.
        EXPECT_EQ(h.succeeded + h.failed, 0) << c.what;
        h.Tap(kVideo, c.button);
        EXPECT_FALSE(h.e.paused) << c.what;
        EXPECT_EQ(h.succeeded, c.succeeded) << c.what;
        EXPECT_EQ(h.failed, c.failed) << c.what;
        EXPECT_EQ(h.e.log.Contains("AdManager - HandleRewardBasedVideoRewarded event received"),
                  c.succeeded == 1)
            << c.what;

        h.Seconds(1.1); // closing asked for the next one
        EXPECT_EQ(GameObject::Find(kVideo), nullptr) << c.what;
        EXPECT_TRUE(h.ads->IsVideoLoaded()) << c.what;
    }
}

TEST(HouseAdNetwork, TheVideosOwnButtonLeavesForThePublishersPage)
{
    House h;
    h.Seconds(1.1);
    h.RequestVideo();
    h.Seconds(0.5);
    h.Tap(kVideo, "MoreGamesButton");
    EXPECT_TRUE(h.e.log.Contains("HandleBasedVideoLeftApplication event received"));
    EXPECT_EQ(h.opened.size(), 1u);
    EXPECT_EQ(h.succeeded + h.failed, 0) << "the video goes on";
}

TEST(HouseAdNetwork, TheInterstitialHoldsTheGameUntilItIsClosedThenANewOneIsReady)
{
    House h;
    h.Seconds(1.1);
    h.ads->ShowAdfull([&] { ++h.done; });
    ASSERT_NE(GameObject::Find(kInterstitial), nullptr);
    h.Seconds(3);
    EXPECT_TRUE(h.e.paused);
    EXPECT_EQ(h.done, 0);
    h.Tap(kInterstitial, "Close");
    EXPECT_EQ(h.done, 1);
    EXPECT_FALSE(h.e.paused);
    // The tap has already run the action and lifted the pause; the screen itself is given these 30
    // frames to go away.
    h.Seconds(0.5);
    EXPECT_EQ(GameObject::Find(kInterstitial), nullptr);

    h.ads->ShowAdfull([&] { ++h.done; }); // the one loaded while the first was up
    EXPECT_NE(GameObject::Find(kInterstitial), nullptr);
    EXPECT_EQ(h.done, 1);
}

TEST(HouseAdNetwork, AVideoLoadedWhileOneIsPlayingIsNotShownOverIt)
{
    House h;
    h.Seconds(1.1);
    h.RequestVideo();
    int others = 0;
    h.ads->RequestRewardVideo([] {}, [&] { ++others; }); // none ready: it loads one meanwhile
    h.Seconds(1.5);
    h.ads->RequestRewardVideo([] {}, [&] { ++others; });
    // Both were refused at once: the first because no video was ready, the second because one was
    // still playing.
    EXPECT_EQ(others, 2);
    h.Seconds(5);
    h.Tap(kVideo, "CollectButton");
    EXPECT_EQ(h.succeeded, 1) << "the first request keeps its own actions";
    EXPECT_EQ(h.failed, 0);
    EXPECT_TRUE(h.ads->IsVideoLoaded());
}
