// HouseAdNetwork.h: the advert network the game brings along, for a machine without one. It
// serves the publisher's own "house" adverts: a banner strip at the edge of the screen, a
// full-screen poster that the player closes, and a rewarded video that counts a few seconds down
// and then pays out (closed early, it pays nothing). Loading takes a moment and can fail, all on
// the game's own time, so headless runs are the same every time. Full-screen adverts hold the game
// paused while they are up, as another application's screen would. Its settings are the
// "houseAdverts" part of assets/Tuning/adverts.json.
//
// Its pictures and dialogs are drawn on a layer of their own, "HouseAdverts", above everything
// else and kept across scenes. Look next: HouseAdScreens.h for the look, AdvertNetwork.h.
#pragma once

#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "services/AdvertNetwork.h"

class HouseAdLayer;

struct HouseAdSettings
{
    float loadSeconds = 1.0f;  // how long a load takes
    bool failLoading = false;  // every load fails ("No fill"), for trying the failure paths
    bool offline = false;      // the device is offline: nothing is reachable, loads fail
    float videoSeconds = 5.0f; // how long the rewarded video plays before it pays out
};

class HouseAdNetwork : public AdvertNetwork
{
  public:
    using Settings = HouseAdSettings;

    explicit HouseAdNetwork(Settings settings = {});
    ~HouseAdNetwork() override;
    HouseAdNetwork(const HouseAdNetwork&) = delete;
    HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

    // Read when a load ends, so a change takes effect with the next one.
    Settings settings;
    // Reads the "houseAdverts" part of the advert settings; false when the text is unreadable.
    static bool ReadSettings(const std::string& text, Settings& into);

    void Initialize(const std::string& appId) override;
    bool IsReachable() const override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdPosition position) override;
    RewardBasedVideoAd& RewardBasedVideo() override;

    static constexpr const char* kLayerName = "HouseAdverts";

    // Used by its adverts.
    HouseAdLayer& Layer();
    // Why a load that ends now fails ("Network Error", "No fill"); empty when it succeeds.
    std::string LoadFault() const;
    void OpenInterstitial();
    static void OpenDeveloperPage();

  private:
    class Video;
    std::unique_ptr<Video> video;
    pv::Handle<HouseAdLayer> layer;
};
