// AdvertNetwork.h: the narrow interface through which the advert manager reaches an advert
// network: an interstitial (a full-screen advert), a banner and the one rewarded video, each of
// which loads, tells whether it has loaded and shows; the banner's height, position and "loaded"
// event; the rewarded video's events. Everything arrives on the main thread. A full-screen advert
// covers the game, so the game is paused while it is up and resumes when it closes.
// Look next: AdmobManager.h uses it, HouseAdNetwork.h is the network the game brings along.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What an advert request carries: the devices that are to be sent test adverts.
struct AdRequest
{
    std::vector<std::string> testDevices;
};

// Where the banner sits on the screen (the numbers of SetBannerPosition).
enum class AdPosition
{
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
};

// What a watched video pays, as the network reports it; the game pays its own rewards.
struct Reward
{
    std::string type;
    double amount = 0;
};

class InterstitialAd
{
  public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows it once; an interstitial that has been shown is used up.
    virtual void Show() = 0;
};

// A banner of the standard size.
class BannerView
{
  public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    // A banner asked to show before it has loaded shows once it has.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual float GetHeightInPixels() const = 0;
    virtual void SetPosition(AdPosition position) = 0;

    std::function<void()> OnAdLoaded;
};

// The network's one rewarded video.
class RewardBasedVideoAd
{
  public:
    virtual ~RewardBasedVideoAd() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdStarted;
    std::function<void(const Reward& reward)> OnAdRewarded; // watched to the end
    std::function<void()> OnAdClosed;
    std::function<void()> OnAdLeavingApplication;
};

class AdvertNetwork
{
  public:
    virtual ~AdvertNetwork() = default;
    virtual void Initialize(const std::string& appId) = 0;
    // Whether the device can reach the network now.
    virtual bool IsReachable() const = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdPosition position) = 0;
    virtual RewardBasedVideoAd& RewardBasedVideo() = 0;
};
