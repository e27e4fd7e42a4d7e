// AdmobManager.h: the advert manager, the one long-lived object through which the game shows
// adverts. It keeps one banner, one interstitial and one rewarded video loaded over an advert
// network (AdvertNetwork.h), shows them when asked, and turns the network's events into simple
// callbacks: a rewarded video calls exactly one of its two actions when the game resumes after it,
// the success action only when the video paid out. No advert available never holds the game up:
// the caller's continuation or failure action then runs at once. The coins are paid by callers.
// Look next: HouseAdNetwork.h, the network the game brings along; AdmobManager.cpp for the flow.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "services/AdvertNetwork.h"
#include "services/AtomicAction.h"

class AdmobManager : public pv::Component
{
  public:
    static AdmobManager* instance;

    explicit AdmobManager(std::unique_ptr<AdvertNetwork> network = nullptr);
    ~AdmobManager() override;

    // The network behind the adverts; none: nothing ever loads and every request fails at once.
    // Declared before the advert handles, so it outlives them.
    std::unique_ptr<AdvertNetwork> service;

    // Settings (assets/Tuning/adverts.json).
    std::string adsAppId = kAdsAppId;
    std::string idAdMobInterstitial = kInterstitialId;
    std::string idAdMobBanner = kBannerId;
    std::string idAdModReward = kRewardId;
    std::string testDeviceId;
    bool isUsingTestIDs = false;

    std::unique_ptr<InterstitialAd> interstitial;
    std::unique_ptr<BannerView> bannerView;
    RewardBasedVideoAd* rewardBasedVideo = nullptr; // the network's own, shared

    std::function<void()> _onWatchedAdCallback;       // once, after a video that paid out
    std::function<void()> _onWatchedAdFailedCallback; // once, after a video that did not
    bool IsShowRewardVideoSuccessfully = false;       // the video's "rewarded" event came
    std::function<void()> _onDoneLoadInteAds;         // once, when the game resumes after an interstitial
    // Raised each time the banner has loaded; handlers may be added and removed from any thread.
    static inline AtomicAction onBannedLoaded;
    bool _isBannerLoaded = false;
    bool isShowingBanner = false; // the banner was last asked to show
    bool isInterstitialEnable = true;
    bool _isRequestInteAds = false;     // an interstitial is up and its completion is pending
    bool _isRequestRewardVideo = false; // a rewarded video is up and its result is pending
    bool _isShoingAds = false;          // a full-screen advert is up
    bool curBannerShowState = false;    // isShowingBanner when the game was paused

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void ShowBanner();
    void HideBanner();
    bool IsBannerShow() const;
    float GetBannerHeight() const;
    void SetBannerPosition(int position); // an AdPosition number

    // Shows an interstitial and calls callback when the game resumes after it; with none loaded,
    // offline or interstitials disabled, calls it at once.
    void ShowAdfull(std::function<void()> callback);
    // Shows the rewarded video; exactly one of the actions runs when the game resumes after it,
    // callback when it paid out. With none loaded or offline, failedAction runs at once.
    void RequestRewardVideo(std::function<void()> callback, std::function<void()> failedAction);

    // The game's way to the two: through the manager when there is one; in a run without one
    // (tests without adverts) the continuation, or the failure action, runs at once.
    static void Interstitial(std::function<void()> callback);
    static void RewardedVideo(std::function<void()> callback, std::function<void()> failedAction);

    // Lower-level forms for callers that resolve the video themselves.
    void ShowRewardBasedVideo(std::function<void()> onVideoComplete);
    void ShowRewardAd();
    bool IsVideoLoaded() const;
    void ShowFullAdmod();

    // Reads the settings from a JSON text (comments allowed); false, and a log line, when unreadable.
    bool ReadSettings(const std::string& text);

    // The ids the game ships with, and the test set, which is the same.
    static constexpr const char* kAdsAppId = "plumvale-house-adverts";
    static constexpr const char* kInterstitialId = "plumvale-interstitial-1";
    static constexpr const char* kBannerId = "plumvale-banner-1";
    static constexpr const char* kRewardId = "plumvale-rewarded-1";
    static constexpr const char* kTestInterstitialId = "plumvale-interstitial-1";
    static constexpr const char* kTestBannerId = "plumvale-banner-1";
    static constexpr const char* kTestRewardId = "plumvale-rewarded-1";

  private:
    void RequestInterstitial();
    void RequestBanner();
    void RequestRewardBasedVideo();
    AdRequest TestDevicesRequest() const;
    bool Reachable() const;

    void HandleAdLoaded(); // the banner's
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const Reward& reward);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();
};

// Makes the manager over the house advert network with the settings of assets/Tuning/adverts.json
// (a long-lived maker: a later copy removes itself).
void MakeAdmobManager();
