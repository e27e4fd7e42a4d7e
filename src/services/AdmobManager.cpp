// AdmobManager.cpp: the start-up loads, the requests, the resolution when the game resumes after
// a full-screen advert, and the rewarded video's events.
#include "services/AdmobManager.h"


#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Pictures.h"
#include "platform/Storage.h"
#include "services/HouseAdNetwork.h"

using namespace pv;

// While this is null, Interstitial and RewardedVideo run their fallback at once. Start and
// OnApplicationPause do nothing in a manager that is not this one.
AdmobManager* AdmobManager::instance = nullptr;

namespace
{

void Call(const std::function<void()>& action)
{
    // Callers may pass no action; calling an empty std::function would throw.
    if (action) action();
}

// Takes a one-time action out of its field before calling it, so it runs once even when it asks
// for the next advert.
void CallOnce(std::function<void()>& field)
{
    // A moved-from function is left in an unspecified state, hence the explicit null. It comes
    // before the call so that an action stored by the called one is not wiped.
    std::function<void()> action = std::move(field);
    field = nullptr;
    Call(action);
}

std::string SettingsPath()
{
    return Pictures::AssetsDir() + "/Tuning/adverts.json";
}

} // namespace

AdmobManager::AdmobManager(std::unique_ptr<AdvertNetwork> network) : service(std::move(network)) {}

AdmobManager::~AdmobManager() = default;

void AdmobManager::Awake()
{
    ClaimSingleInstance(this);
}

void AdmobManager::OnDestroy()
{
    ReleaseSingleInstance(this);
}

void AdmobManager::Start()
{
    if (instance != this) return;
    // The ids are swapped before the requests below, which send them.
    if (isUsingTestIDs)
    {
        idAdMobInterstitial = kTestInterstitialId;
        idAdMobBanner = kTestBannerId;
        idAdModReward = kTestRewardId;
    }
    if (!service) return;
    rewardBasedVideo = &service->RewardBasedVideo();
    // The handlers are in place before the first load, so none of its events is missed. The video
    // belongs to service, and this pointer is only borrowed.
    rewardBasedVideo->OnAdLoaded = [this] { HandleRewardBasedVideoLoaded(); };
    rewardBasedVideo->OnAdFailedToLoad = [this](const std::string& m)
    { HandleRewardBasedVideoFailedToLoad(m); };
    rewardBasedVideo->OnAdOpening = [this] { HandleRewardBasedVideoOpened(); };
    rewardBasedVideo->OnAdStarted = [this] { HandleRewardBasedVideoStarted(); };
    rewardBasedVideo->OnAdRewarded = [this](const Reward& r) { HandleRewardBasedVideoRewarded(r); };
    rewardBasedVideo->OnAdClosed = [this] { HandleRewardBasedVideoClosed(); };
    rewardBasedVideo->OnAdLeavingApplication = [this] { HandleRewardBasedVideoLeftApplication(); };
    RequestInterstitial();
    RequestBanner();
    RequestRewardBasedVideo();
}

bool AdmobManager::ReadSettings(const std::string& text)
{
    // The arguments mean no callback, no exceptions and comments ignored. Bad text then gives a
    // discarded value, which fails the object test.
    const auto doc = nlohmann::json::parse(text, nullptr, false, true);
    if (!doc.is_object())
    {
        Log::Write("unreadable advert settings");
        return false;
    }
    try
    {
        // An absent key keeps the field's present value. A value of the wrong type throws, and
        // fields read before it keep what they were given.
        adsAppId = doc.value("adsAppId", adsAppId);
        idAdMobInterstitial = doc.value("idAdMobInterstitial", idAdMobInterstitial);
        idAdMobBanner = doc.value("idAdMobBanner", idAdMobBanner);
        idAdModReward = doc.value("idAdModReward", idAdModReward);
        testDeviceId = doc.value("testDeviceId", testDeviceId);
        isUsingTestIDs = doc.value("isUsingTestIDs", isUsingTestIDs);
    }
    catch (const nlohmann::json::exception&)
    {
        Log::Write("unreadable advert settings");
        return false;
    }
    return true;
}

// ---- loading --------------------------------------------------------------------------------

AdRequest AdmobManager::TestDevicesRequest() const
{
    AdRequest request;
    request.testDevices.push_back("SIMULATOR");
    if (!testDeviceId.empty()) request.testDevices.push_back(testDeviceId);
    return request;
}

bool AdmobManager::Reachable() const
{
    return service && service->IsReachable();
}

void AdmobManager::RequestInterstitial()
{
    if (!service) return;
    // An interstitial serves one showing, so each load makes a new one. The assignment destroys
    // the old handle, even when it has just been shown.
    interstitial = service->CreateInterstitial(idAdMobInterstitial);
    interstitial->LoadAd(TestDevicesRequest());
}

void AdmobManager::RequestBanner()
{
    // service is not tested here: Start, the one caller, has done so.
    service->Initialize(adsAppId);
    bannerView = service->CreateBanner(idAdMobBanner, AdPosition::Bottom);
    // Set before LoadAd, so that a banner that loads at once is still noticed.
    bannerView->OnAdLoaded = [this] { HandleAdLoaded(); };
    bannerView->LoadAd(AdRequest{});
    bannerView->Show();
    isShowingBanner = true;
}

void AdmobManager::RequestRewardBasedVideo()
{
    if (rewardBasedVideo) rewardBasedVideo->LoadAd(TestDevicesRequest(), idAdModReward);
}

void AdmobManager::HandleAdLoaded()
{
    // Set before the handlers run, so that one asking GetBannerHeight gets the banner's height and
    // not 0.
    _isBannerLoaded = true;
    onBannedLoaded.Invoke();
}

// ---- the banner -----------------------------------------------------------------------------

void AdmobManager::ShowBanner()
{
    if (bannerView) bannerView->Show();
    isShowingBanner = true;
}

// Once up, the banner stays for the rest of the game.
void AdmobManager::HideBanner() {}

bool AdmobManager::IsBannerShow() const
{
    // Answers whether the banner has loaded; isShowingBanner plays no part.
    return _isBannerLoaded;
}

float AdmobManager::GetBannerHeight() const
{
    return _isBannerLoaded && bannerView ? bannerView->GetHeightInPixels() : 0;
}

void AdmobManager::SetBannerPosition(int position)
{
    // Checks the range before the cast, since the number comes from the caller as a plain int: 0
    // to 6 move the banner, others are ignored.
    if (bannerView && position >= 0 && position <= static_cast<int>(AdPosition::Center))
        bannerView->SetPosition(static_cast<AdPosition>(position));
}

// ---- full-screen adverts --------------------------------------------------------------------

void AdmobManager::ShowAdfull(std::function<void()> callback)
{
    if (!isInterstitialEnable)
    {
        Call(callback);
        return;
    }
    // One advert over another would take the completion the first one is waiting for.
    if (_isShoingAds)
    {
        Call(callback);
        return;
    }
    if (Reachable() && interstitial && interstitial->IsLoaded())
    {
        // The completion and flags are stored before Show, so they are ready for
        // OnApplicationPause whenever the pause and resume arrive.
        _onDoneLoadInteAds = std::move(callback);
        _isRequestInteAds = true;
        _isShoingAds = true;
        interstitial->Show();
        RequestInterstitial();
        isInterstitialEnable = true;
        return;
    }
    // Drops any completion still stored, so that a later resume cannot run it, and lets the caller
    // go on.
    _onDoneLoadInteAds = nullptr;
    Call(callback);
}

void AdmobManager::RequestRewardVideo(std::function<void()> callback, std::function<void()> failedAction)
{
    Log::Write("AdManager : on request reward videos");
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded() && Reachable())
    {
        // Still true after an earlier video that paid out; without the reset, a video closed early
        // would run the success action too.
        IsShowRewardVideoSuccessfully = false;
        _isRequestRewardVideo = true;
        _isShoingAds = true;
        _onWatchedAdCallback = std::move(callback);
        _onWatchedAdFailedCallback = std::move(failedAction);
        rewardBasedVideo->Show();
        return;
    }
    RequestRewardBasedVideo();
    Call(failedAction);
}

void AdmobManager::Interstitial(std::function<void()> callback)
{
    if (instance)
        instance->ShowAdfull(std::move(callback));
    else
    {
        Log::Write("no advert manager: no interstitial is shown");
        Call(callback);
    }
}

void AdmobManager::RewardedVideo(std::function<void()> callback, std::function<void()> failedAction)
{
    if (instance)
        instance->RequestRewardVideo(std::move(callback), std::move(failedAction));
    else
    {
        Log::Write("no advert manager: there is no video to watch");
        Call(failedAction);
    }
}

void AdmobManager::ShowRewardBasedVideo(std::function<void()> onVideoComplete)
{
    // Leaves _isRequestRewardVideo as it is, and OnApplicationPause runs the stored action only
    // with that flag set.
    _onWatchedAdCallback = std::move(onVideoComplete);
    if (IsVideoLoaded())
    {
        rewardBasedVideo->Show();
        Log::Write("Loaded---->ShowRewardBasedVideo");
    }
    else
    {
        RequestRewardBasedVideo();
        Log::Write("Ads not ready yet--->ShowRewardBasedVideo");
    }
}

void AdmobManager::ShowRewardAd()
{
    if (IsVideoLoaded())
        rewardBasedVideo->Show();
    else
        RequestRewardBasedVideo();
}

bool AdmobManager::IsVideoLoaded() const
{
    return rewardBasedVideo && rewardBasedVideo->IsLoaded();
}

void AdmobManager::ShowFullAdmod()
{
    if (!interstitial || !interstitial->IsLoaded()) return;
    interstitial->Show();
    RequestInterstitial();
}

// ---- pause and resume -----------------------------------------------------------------------

// A full-screen advert covers the game, which is paused while it is up: its outcome is settled
// when the game resumes.
void AdmobManager::OnApplicationPause(bool paused)
{
    if (instance != this) return;
    if (paused)
    {
        curBannerShowState = isShowingBanner;
        return;
    }
    if (curBannerShowState) ShowBanner();
    // Cleared before the actions below, since one of them may call ShowAdfull, which shows nothing
    // while this is set.
    _isShoingAds = false;
    if (_isRequestRewardVideo)
    {
        Log::Write(std::string("Admanager - On Application unpause - isSuccessfullyWatchedAds = ") +
                   (IsShowRewardVideoSuccessfully ? "True" : "False"));
        // Cleared before the action runs: an action that calls RequestRewardVideo sets it anew,
        // and clearing it afterwards would lose that video's result.
        _isRequestRewardVideo = false;
        if (IsShowRewardVideoSuccessfully)
        {
            // The unused action is dropped before the other runs, because the one that runs may
            // store a new pair.
            _onWatchedAdFailedCallback = nullptr;
            CallOnce(_onWatchedAdCallback);
        }
        else
        {
            _onWatchedAdCallback = nullptr;
            CallOnce(_onWatchedAdFailedCallback);
        }
    }
    if (_isRequestInteAds && _onDoneLoadInteAds)
    {
        _isRequestInteAds = false;
        CallOnce(_onDoneLoadInteAds);
    }
}

// ---- the rewarded video's events ------------------------------------------------------------

void AdmobManager::HandleRewardBasedVideoLoaded()
{
    Log::Write("AdManager - HandleRewardBasedVideoLoaded event received");
}

void AdmobManager::HandleRewardBasedVideoFailedToLoad(const std::string& message)
{
    Log::Write("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void AdmobManager::HandleRewardBasedVideoOpened()
{
    Log::Write("AdManager - HandleRewardBasedVideoOpened event received");
}

void AdmobManager::HandleRewardBasedVideoStarted()
{
    Log::Write("AdManager - HandleRewardBasedVideoStarted event received");
}

void AdmobManager::HandleRewardBasedVideoRewarded(const Reward&)
{
    // Only records the payout. The success action waits for OnApplicationPause, which picks
    // between the two actions by this flag.
    IsShowRewardVideoSuccessfully = true;
    Log::Write("AdManager - HandleRewardBasedVideoRewarded event received");
}

void AdmobManager::HandleRewardBasedVideoClosed()
{
    // Gets the next video loading; the result of the one just closed is settled on resume, not
    // here.
    RequestRewardBasedVideo();
}

void AdmobManager::HandleRewardBasedVideoLeftApplication()
{
    Log::Write("HandleBasedVideoLeftApplication event received");
}

// ---- wiring ---------------------------------------------------------------------------------

void MakeAdmobManager()
{
    auto network = std::make_unique<HouseAdNetwork>();
    // The check below relies on the instance being claimed by the time AddComponent returns.
    // network is empty after the move, so it is reached through service from here on.
    auto* manager = GameObject::Create("AdmobManager")->AddComponent<AdmobManager>(std::move(network));
    if (AdmobManager::instance != manager) return; // a later copy: it removes itself
    const std::optional<std::string> text = ReadWholeFile(SettingsPath());
    if (!text)
    {
        Log::Write("missing advert settings " + SettingsPath());
        return;
    }
    // The ids must be in before Start sends them. A false result needs no handling, as
    // ReadSettings has logged it and fields not read keep their defaults.
    manager->ReadSettings(*text);
    // The cast holds because this function made the network as a HouseAdNetwork.
    auto* house = static_cast<HouseAdNetwork*>(manager->service.get());
    if (!HouseAdNetwork::ReadSettings(*text, house->settings)) Log::Write("unreadable house advert settings");
}
