// The advert manager over a test network: what start-up loads, which of a rewarded video's two
// actions runs and when, the interstitial's continuation, what a resume restores, the single
// instance, and the hooks through which the start screen and the turn flow reach it.
#include <gtest/gtest.h>

#include <functional>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scenes.h"
#include "services/AdmobManager.h"
#include "services/FakeAdvertNetwork.h"
#include "services/HouseAdNetwork.h"

using namespace pv;

namespace
{

// One manager over a test network in its own engine. The engine is declared first, so it exists
// before the constructor creates objects and is destroyed after the other members.
struct Ads
{
    Engine e;
    FakeAdvertNetwork* net = nullptr; // owned by the manager
    AdmobManager* ads = nullptr;
    int succeeded = 0, failed = 0, done = 0;

    explicit Ads(const std::function<void(AdmobManager&)>& configure = {})
    {
        auto network = std::make_unique<FakeAdvertNetwork>();
        // The raw pointer is taken before the move hands the network to the manager, and is good
        // for as long as the manager keeps it.
        net = network.get();
        ads = GameObject::Create("AdmobManager")->AddComponent<AdmobManager>(std::move(network));
        // Settings have to be changed between adding the component and the first frame, since
        // start-up already makes its advert requests from them.
        if (configure) configure(*ads);
        e.Step(); // start-up
    }
    void RequestVideo()
    {
        ads->RequestRewardVideo([this] { ++succeeded; }, [this] { ++failed; });
    }
    // The video plays over the game, which the network pauses, and the player comes back.
    void PlayVideo(bool toTheEnd)
    {
        // Leaves the game paused: the video closes before the game resumes, and the caller ends
        // the pause itself to check what happens on each side of it.
        FakeAdvertNetwork::Video& v = net->video;
        v.Raise(v.OnAdOpening);
        e.Pause(true);
        v.Raise(v.OnAdStarted);
        // The reward handler is called directly with an argument, and calling an empty
        // std::function would throw, hence the test for one.
        if (toTheEnd && v.OnAdRewarded) v.OnAdRewarded(Reward{"coins", 1});
        v.Raise(v.OnAdClosed);
    }
    void PauseAndResume()
    {
        e.Pause(true);
        e.Pause(false);
    }
};

} // namespace

TEST(AdmobManager, StartUpLoadsTheThreeAdvertsAndShowsTheBannerOnceItHasLoaded)
{
    Ads a(
        [](AdmobManager& m)
        {
            m.testDeviceId = "my-phone";
            m.idAdMobBanner = "a banner of my own";
            // Test ids take precedence: the banner id set just above is not the one requested.
            m.isUsingTestIDs = true;
        });
    FakeAdvertNetwork& net = *a.net;
    const std::vector<std::string> testDevices{"SIMULATOR", "my-phone"};
    EXPECT_EQ(net.appId, AdmobManager::kAdsAppId);
    ASSERT_EQ(net.interstitials.size(), 1u);
    EXPECT_EQ(net.interstitials[0]->unit, AdmobManager::kTestInterstitialId);
    ASSERT_EQ(net.interstitials[0]->requests.size(), 1u);
    // The configured phone is added to the simulator entry, and the interstitial and the video
    // requests carry the same list.
    EXPECT_EQ(net.interstitials[0]->requests[0].testDevices, testDevices);
    ASSERT_NE(net.banner, nullptr);
    EXPECT_EQ(net.banner->unit, AdmobManager::kTestBannerId);
    EXPECT_EQ(net.banner->position, AdPosition::Bottom);
    EXPECT_EQ(net.banner->loads, 1);
    EXPECT_EQ(net.banner->shows, 1);
    EXPECT_TRUE(a.ads->isShowingBanner);
    ASSERT_EQ(net.video.requests.size(), 1u);
    EXPECT_EQ(net.video.unit, AdmobManager::kTestRewardId);
    EXPECT_EQ(net.video.requests[0].testDevices, testDevices);

    // Nothing to measure before the banner has loaded; then its handlers hear of it.
    EXPECT_FALSE(a.ads->IsBannerShow());
    EXPECT_EQ(a.ads->GetBannerHeight(), 0);
    int heard = 0;
    const auto token = AdmobManager::onBannedLoaded.Add([&] { ++heard; });
    net.banner->OnAdLoaded();
    // The event is static while the handler refers to a local counter, so it is removed before the
    // counter goes out of scope and another banner could call it.
    AdmobManager::onBannedLoaded.Remove(token);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(a.ads->IsBannerShow());
    EXPECT_EQ(a.ads->GetBannerHeight(), 100);

    a.ads->SetBannerPosition(3);
    EXPECT_EQ(net.banner->position, AdPosition::TopRight);
    // Position 3 maps to TopRight, while a number outside the positions leaves the banner where it
    // was.
    a.ads->SetBannerPosition(7); // not a position
    EXPECT_EQ(net.banner->position, AdPosition::TopRight);
}

TEST(AdmobManager, ARewardedVideoCallsExactlyOneOfItsActionsOnceTheGameResumes)
{
    struct Case
    {
        const char* what;
        bool toTheEnd;
        int succeeded, failed;
        const char* logged;
    } cases[] = {
        {"watched to the end", true, 1, 0, "isSuccessfullyWatchedAds = True"},
        {"closed early", false, 0, 1, "isSuccessfullyWatchedAds = False"},
    };
    for (const Case& c : cases)
    {
        Ads a;
        // The test network reports a video as loaded only when told to, so each test picks that
        // state by hand.
        a.net->video.loaded = true;
        a.RequestVideo();
        EXPECT_EQ(a.net->video.shows, 1) << c.what;
        EXPECT_TRUE(a.ads->_isRequestRewardVideo) << c.what;
        EXPECT_TRUE(a.e.log.Contains("AdManager : on request reward videos")) << c.what;
        a.PlayVideo(c.toTheEnd);
        // One request from start-up and one made on closing, which happens before the outcome is
        // handed to the game.
        EXPECT_EQ(a.net->video.requests.size(), 2u) << c.what << ": closing loads the next one";
        EXPECT_EQ(a.succeeded + a.failed, 0) << c.what << ": nothing before the game resumes";

        // The resume decides: the reward event before it leads to the success action, its absence
        // to the failure action. Both request flags are cleared, so a second resume finds nothing
        // to run.
        a.e.Pause(false);
        EXPECT_EQ(a.succeeded, c.succeeded) << c.what;
        EXPECT_EQ(a.failed, c.failed) << c.what;
        EXPECT_TRUE(a.e.log.Contains(std::string("Admanager - On Application unpause - ") + c.logged))
            << c.what;
        EXPECT_FALSE(a.ads->_isRequestRewardVideo) << c.what;
        EXPECT_FALSE(a.ads->_isShoingAds) << c.what;

        a.PauseAndResume(); // a later pause of the game is not the video's
        EXPECT_EQ(a.succeeded, c.succeeded) << c.what;
        EXPECT_EQ(a.failed, c.failed) << c.what;
    }
}

TEST(AdmobManager, WithNoVideoToShowTheFailureActionRunsAtOnceAndTheSuccessOneNever)
{
    struct Case
    {
        const char* what;
        bool loaded, reachable;
    } cases[] = {{"not loaded yet", false, true}, {"offline", true, false}};
    for (const Case& c : cases)
    {
        Ads a;
        // Each case takes away one of the two conditions, a loaded video or a reachable network,
        // and either alone is enough to fail at once.
        a.net->video.loaded = c.loaded;
        a.net->reachable = c.reachable;
        a.RequestVideo();
        EXPECT_EQ(a.failed, 1) << c.what;
        EXPECT_EQ(a.net->video.shows, 0) << c.what;
        EXPECT_EQ(a.net->video.requests.size(), 2u) << c.what << ": it asks for another";

        // The request was already answered with a failure, so a full set of late events, reward
        // included, must not run the success action or repeat the failure.
        a.PlayVideo(true); // whatever the network says afterwards
        a.e.Pause(false);
        EXPECT_EQ(a.succeeded, 0) << c.what;
        EXPECT_EQ(a.failed, 1) << c.what;
    }
}

TEST(AdmobManager, AnInterstitialsContinuationWaitsForTheResumeOrRunsAtOnceWithoutOne)
{
    struct Case
    {
        const char* what;
        bool loaded, reachable, enabled;
    } atOnce[] = {
        {"none loaded", false, true, true},
        {"offline", true, false, true},
        {"interstitials disabled", true, true, false},
    };
    for (const Case& c : atOnce)
    {
        Ads a;
        // back() is the interstitial made at start-up. Each case breaks one of the three
        // conditions, and the continuation then runs within the call, so the game is not left
        // waiting for a resume.
        a.net->interstitials.back()->loaded = c.loaded;
        a.net->reachable = c.reachable;
        a.ads->isInterstitialEnable = c.enabled;
        a.ads->ShowAdfull([&] { ++a.done; });
        EXPECT_EQ(a.done, 1) << c.what;
        EXPECT_EQ(a.net->interstitialShows, 0) << c.what;
    }

    Ads a;
    a.net->interstitials.back()->loaded = true;
    a.ads->ShowAdfull([&] { ++a.done; });
    EXPECT_EQ(a.net->interstitialShows, 1);
    EXPECT_EQ(a.done, 0);
    // The interstitial shown is used up, so the next one is made and requested straight away,
    // while the first is still on screen.
    ASSERT_EQ(a.net->interstitials.size(), 2u) << "a fresh one is made";
    FakeAdvertNetwork::Interstitial* fresh = a.net->interstitials.back();
    EXPECT_EQ(fresh->requests.size(), 1u);

    // Another request while the first is up does not take the first one's continuation.
    fresh->loaded = true;
    int second = 0;
    // Although the fresh one is loaded, it is not shown over the first. The second continuation
    // runs at once and the first stays pending until the resume.
    a.ads->ShowAdfull([&] { ++second; });
    EXPECT_EQ(second, 1);
    EXPECT_EQ(a.net->interstitialShows, 1);

    a.e.Pause(true);
    EXPECT_EQ(a.done, 0);
    // Only the resume runs the continuation, and it is used up by that: the further pause and
    // resume below leaves the count at 1.
    a.e.Pause(false);
    EXPECT_EQ(a.done, 1);
    a.PauseAndResume();
    EXPECT_EQ(a.done, 1);
}

TEST(AdmobManager, PausingAndResumingWithNothingPendingOnlyRestoresTheBanner)
{
    Ads a;
    a.net->video.loaded = true;
    a.RequestVideo();
    a.PlayVideo(true);
    a.e.Pause(false);
    a.ads->ShowAdfull([&] { ++a.done; }); // none loaded: at once
    // Earlier steps have already shown the banner, so the count is taken here and compared by its
    // growth of one for a resume.
    const int shows = a.net->banner->shows;

    a.PauseAndResume();
    EXPECT_EQ(a.net->banner->shows, shows + 1);
    EXPECT_EQ(a.succeeded, 1);
    EXPECT_EQ(a.failed, 0);
    EXPECT_EQ(a.done, 1);

    a.ads->isShowingBanner = false; // a banner not asked for stays away
    a.PauseAndResume();
    EXPECT_EQ(a.net->banner->shows, shows + 1);
}

TEST(AdmobManager, TheVideosEventsAreLogged)
{
    Ads a;
    FakeAdvertNetwork::Video& v = a.net->video;
    v.Raise(v.OnAdLoaded);
    v.OnAdFailedToLoad("No fill");
    v.Raise(v.OnAdOpening);
    v.Raise(v.OnAdStarted);
    // No request is pending here: the reward event alone sets the success flag, whoever started
    // the video.
    v.OnAdRewarded(Reward{"coins", 1});
    v.Raise(v.OnAdLeavingApplication);
    for (const char* line : {"AdManager - HandleRewardBasedVideoLoaded event received",
                             "HandleRewardBasedVideoFailedToLoad event received with message: No fill",
                             "AdManager - HandleRewardBasedVideoOpened event received",
                             "AdManager - HandleRewardBasedVideoStarted event received",
                             "AdManager - HandleRewardBasedVideoRewarded event received",
                             "HandleBasedVideoLeftApplication event received"})
        EXPECT_TRUE(a.e.log.Contains(line)) << line;
    EXPECT_TRUE(a.ads->IsShowRewardVideoSuccessfully);
}

TEST(AdmobManager, TheLowerLevelVideoCallLeavesItsResultToItsCaller)
{
    Ads a;
    // With nothing loaded, this call logs and asks for another video but runs no action, where
    // RequestRewardVideo() would have run its failure action.
    a.ads->ShowRewardBasedVideo([&] { ++a.succeeded; });
    EXPECT_TRUE(a.e.log.Contains("Ads not ready yet--->ShowRewardBasedVideo"));
    EXPECT_EQ(a.net->video.requests.size(), 2u);

    a.net->video.loaded = true;
    a.ads->ShowRewardBasedVideo([&] { ++a.succeeded; });
    EXPECT_TRUE(a.e.log.Contains("Loaded---->ShowRewardBasedVideo"));
    EXPECT_EQ(a.net->video.shows, 1);
    a.PlayVideo(true);
    a.e.Pause(false);
    // Even after a full watch and a resume the callback is not run. It stays in
    // _onWatchedAdCallback, so the caller has to run it.
    EXPECT_EQ(a.succeeded, 0);
    EXPECT_TRUE(a.ads->_onWatchedAdCallback) << "still there for the caller";
}

TEST(AdmobManager, ALaterCopyRemovesItselfAndTheFirstOneSurvivesSceneChanges)
{
    SceneManager::Register("advert-scene", [] {});
    Ads a;
    auto copyNetwork = std::make_unique<FakeAdvertNetwork>();
    FakeAdvertNetwork* copyNet = copyNetwork.get();
    GameObject::Create("AdmobManager")->AddComponent<AdmobManager>(std::move(copyNetwork));
    EXPECT_EQ(AdmobManager::instance, a.ads);
    // Checked before the next frame, because the copy owns this network and both may be gone after
    // it.
    EXPECT_EQ(copyNet->banner, nullptr) << "the copy never starts up";
    a.e.Step();
    // The registered scene is empty, so a manager found after the change can only be the one that
    // was carried over.
    a.e.LoadSceneNow("advert-scene");
    a.e.Step();
    ASSERT_NE(GameObject::Find("AdmobManager"), nullptr);
    EXPECT_EQ(GameObject::Find("AdmobManager")->GetComponent<AdmobManager>(), a.ads);
    EXPECT_EQ(AdmobManager::instance, a.ads);
}

TEST(AdmobManager, WithoutANetworkEveryRequestFailsAtOnce)
{
    Engine e;
    auto* ads = GameObject::Create("AdmobManager")->AddComponent<AdmobManager>();
    e.Step();
    int done = 0, failed = 0;
    // Requests with an action still answer it at once, so nobody waits for a network that is not
    // there. The three calls without an action only have to return.
    ads->ShowAdfull([&] { ++done; });
    ads->RequestRewardVideo([] {}, [&] { ++failed; });
    ads->ShowBanner();
    ads->ShowRewardAd();
    ads->ShowFullAdmod();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(ads->IsVideoLoaded());
    EXPECT_EQ(ads->GetBannerHeight(), 0);
}

TEST(AdmobManager, TheGameMakesItOverTheHouseNetworkWithTheShippedSettings)
{
    Engine e;
    MakeAdmobManager();
    AdmobManager* ads = AdmobManager::instance;
    ASSERT_NE(ads, nullptr);
    // The cast shows which network the game's own set-up chose, and the checks after it read the
    // settings that reached it.
    auto* house = dynamic_cast<HouseAdNetwork*>(ads->service.get());
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(ads->idAdMobBanner, AdmobManager::kBannerId);
    EXPECT_FALSE(ads->isUsingTestIDs);
    EXPECT_FALSE(house->settings.failLoading);
    EXPECT_GT(house->settings.videoSeconds, 0);
    EXPECT_FALSE(e.log.Contains("advert settings")) << "read without complaint";

    // A second call must leave the first manager in place, with its network and whatever it has
    // pending.
    MakeAdmobManager(); // entering another scene
    e.Step();
    EXPECT_EQ(AdmobManager::instance, ads);

    // Three ways to be unreadable: broken syntax, valid JSON that is not an object, and a member
    // of the wrong type. The log is cleared each time so that every case has to write its own
    // message.
    for (const char* broken : {"{ not json", "[1, 2]", R"({"idAdMobBanner": 12})"})
    {
        e.log.Clear();
        EXPECT_FALSE(ads->ReadSettings(broken)) << broken;
        EXPECT_TRUE(e.log.Contains("unreadable advert settings")) << broken;
    }
    // The refused settings, including the one with a banner id, have left the earlier value
    // unchanged.
    EXPECT_EQ(ads->idAdMobBanner, AdmobManager::kBannerId);
}
