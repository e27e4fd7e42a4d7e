// FakeAdvertNetwork.h: an advert network for tests. Nothing happens by itself: a test says when
// an advert has loaded and raises the rewarded video's events; every request and show is counted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/AdvertNetwork.h"

// Stands in for an advert service behind the AdvertNetwork interface and records what the code
// under test asks of it. Interstitials and banners are handed over with ownership, while raw
// pointers kept here let a test reach them; the video is a member lent by reference and lives as
// long as the network. A load only records the request: the test sets loaded itself, and showing
// an interstitial or the video clears it again.
class FakeAdvertNetwork : public AdvertNetwork
{
  public:
    struct Interstitial : InterstitialAd
    {
        // Set by CreateInterstitial so that shows add up across interstitials; Show dereferences
        // it, so the network must outlive the advert.
        FakeAdvertNetwork* network = nullptr;
        std::string unit;
        std::vector<AdRequest> requests;
        bool loaded = false;
        void LoadAd(const AdRequest& r) override { requests.push_back(r); }
        bool IsLoaded() const override { return loaded; }
        void Show() override
        {
            ++network->interstitialShows;
            loaded = false;
        }
    };
    struct Banner : BannerView
    {
        std::string unit;
        AdPosition position = AdPosition::Top;
        int loads = 0, shows = 0;
        void LoadAd(const AdRequest&) override { ++loads; }
        void Show() override { ++shows; }
        void Hide() override {}
        float GetHeightInPixels() const override { return 100; }
        void SetPosition(AdPosition p) override { position = p; }
    };
    struct Video : RewardBasedVideoAd
    {
        std::string unit;
        std::vector<AdRequest> requests;
        bool loaded = false;
        int shows = 0;
        void LoadAd(const AdRequest& r, const std::string& u) override
        {
            requests.push_back(r);
            unit = u;
        }
        bool IsLoaded() const override { return loaded; }
        void Show() override
        {
            ++shows;
            loaded = false;
        }
        // An empty handler is skipped, so a test can raise an event that nobody subscribed to.
        void Raise(const std::function<void()>& event) const
        {
            if (event) event();
        }
    };

    std::string appId;
    bool reachable = true;
    std::vector<Interstitial*> interstitials; // every one made; only the latest, last, is still alive
    int interstitialShows = 0;
    // The latest banner made, not owned: it dangles once the holder of the unique_ptr lets it go.
    Banner* banner = nullptr;
    Video video;

    void Initialize(const std::string& id) override { appId = id; }
    bool IsReachable() const override { return reachable; }
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unit) override
    {
        auto made = std::make_unique<Interstitial>();
        made->network = this;
        made->unit = unit;
        interstitials.push_back(made.get());
        return made;
    }
    std::unique_ptr<BannerView> CreateBanner(const std::string& unit, AdPosition position) override
    {
        auto made = std::make_unique<Banner>();
        made->unit = unit;
        made->position = position;
        banner = made.get();
        return made;
    }
    RewardBasedVideoAd& RewardBasedVideo() override { return video; }
};
