// HouseAdNetwork.cpp: the house adverts: loading, the banner, the interstitial and the rewarded
// video, and the layer they are drawn on.
#include "services/HouseAdNetwork.h"

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "presentation/AnimatedButton.h"
#include "presentation/PopupOpener.h"
#include "services/HouseAdScreens.h"
#include "services/Services.h"
#include "vocabulary/StoreLinks.h"

using namespace pv;

// The layer the adverts are drawn on; their timed routines run on it.
class HouseAdLayer : public Component
{
  public:
    // Layer() sets this as soon as the component is added. OpenCover uses it directly, so a layer
    // has to be obtained through Layer().
    PopupOpener* opener = nullptr;
};

namespace
{

// The layer is drawn above every other, the scene transition's included.
constexpr int kLayerOrder = (1 << 20) + 1;

// One load at a time: it ends after the network's load time with the fault of that moment (empty
// when it loaded), unless the advert that asked is gone by then.
class Loading
{
  public:
    explicit Loading(HouseAdNetwork& network_) : network(network_) {}
    void Start(std::function<void(const std::string& fault)> done)
    {
        // A request made while a load is under way is dropped along with its callback; the load
        // already running answers for both.
        if (running) return;
        running = true;
        // The routine runs on the layer and can outlast the advert that asked. It is given a weak
        // pointer to alive, so it can tell whether this Loading still exists before it calls back.
        network.Layer().StartCoroutine(Wait(network.settings.loadSeconds, alive,
                                            [this, done = std::move(done)]
                                            {
                                                // Cleared before done runs, so the callback may
                                                // start the next load itself. The fault is read only
                                                // now, so settings changed during the wait still
                                                // count.
                                                running = false;
                                                done(network.LoadFault());
                                            }));
    }

  private:
    // Static, with its parameters taken by value: the coroutine keeps its own copies across the
    // wait and touches no member of a Loading that may be gone.
    static Routine Wait(float seconds, std::weak_ptr<void> asker, std::function<void()> then)
    {
        co_await WaitSeconds(seconds);
        if (!asker.expired()) then();
    }

    HouseAdNetwork& network;
    bool running = false;
    // The number is never used; only the lifetime matters. When the Loading is destroyed this goes
    // too, and the weak pointers to it expire.
    std::shared_ptr<int> alive = std::make_shared<int>();
};

void Raise(const std::function<void()>& event)
{
    // An event without a listener is an empty std::function, and calling that would throw.
    if (event) event();
}

// A full-screen advert on the layer, up until its player closes it.
struct Cover
{
    Handle<GameObject> screen;
    bool closed = false;
    // A screen that no longer exists counts as closed, so the routines waiting on a cover end even
    // when no closing button was pressed.
    bool Closed() const { return closed || !screen; }
};

void OnClick(GameObject* screen, const char* button, std::function<void()> action)
{
    // A missing child, or one without an AnimatedButton, is passed over silently, so a renamed
    // button in HouseAdScreens.cpp shows up only as a press that does nothing here.
    if (GameObject* o = screen->FindChild(button))
        if (auto* b = o->GetComponent<AnimatedButton>()) b->AddListener(std::move(action));
}

// Opens a full-screen advert and marks it closed when one of its closing buttons is pressed.
std::shared_ptr<Cover> OpenCover(HouseAdLayer& layer, const std::string& screen,
                                 std::initializer_list<const char*> closingButtons)
{
    // OpenPopup takes no argument and opens what popupPrefab names, so the name is set just before
    // each opening.
    layer.opener->popupPrefab = screen;
    auto cover = std::make_shared<Cover>();
    GameObject* o = layer.opener->OpenPopup();
    cover->screen = Handle<GameObject>(o);
    // The buttons hold the cover weakly. The routine that waits on the cover owns it, and a press
    // after that routine has ended finds nothing to mark.
    std::weak_ptr<Cover> weak = cover;
    for (const char* b : closingButtons)
        OnClick(o, b,
                [weak]
                {
                    if (auto c = weak.lock()) c->closed = true;
                });
    return cover;
}

// The game stays paused while a full-screen advert is up.
Routine CoverTheGame(std::shared_ptr<Cover> cover)
{
    co_await WaitNextFrame();
    // This hold is paired with the release below, which is reached once the cover counts as
    // closed.
    Engine::Current().HoldPause(true);
    while (!cover->Closed()) co_await WaitNextFrame();
    Engine::Current().HoldPause(false);
}

// One load pays for one showing: LoadAd sets loaded and Show spends it. A failed load is only
// logged, and the caller learns of it through IsLoaded staying false.
class HouseInterstitial : public InterstitialAd
{
  public:
    HouseInterstitial(HouseAdNetwork& network_, std::string adUnitId)
        : network(network_), unit(std::move(adUnitId)), loading(network_)
    {
    }

    void LoadAd(const AdRequest&) override
    {
        if (loaded) return;
        loading.Start(
            [this](const std::string& fault)
            {
                if (fault.empty())
                    loaded = true;
                else
                    Log::Write("house adverts: interstitial " + unit + " did not load: " + fault);
            });
    }
    bool IsLoaded() const override { return loaded; }
    void Show() override
    {
        if (!loaded) return;
        // Spent before the poster opens, so a second Show does nothing until another load has
        // ended. That load may already be started while this poster is up.
        loaded = false;
        network.OpenInterstitial();
    }

  private:
    HouseAdNetwork& network;
    std::string unit;
    Loading loading;
    bool loaded = false;
};

// Load, Show, Hide and SetPosition each change one piece of state and then call Refresh, which
// brings the picture in line with all of it. They can therefore come in any order.
class HouseBanner : public BannerView
{
  public:
    HouseBanner(HouseAdNetwork& network_, std::string adUnitId, AdPosition at)
        : network(network_), unit(std::move(adUnitId)), position(at), loading(network_)
    {
    }
    ~HouseBanner() override
    {
        // The view hangs under the network's layer, not under this object, so it would stay on the
        // screen if it were not destroyed here. At shutdown the engine may already be gone, and
        // then there is nothing to destroy it with.
        if (GameObject* v = view.Get(); v && Engine::HasCurrent()) Destroy(v);
    }

    void LoadAd(const AdRequest&) override
    {
        // A banner that is already loaded loads again and raises OnAdLoaded again. If that later
        // load fails, loaded stays true and the earlier picture stays where it is.
        loading.Start(
            [this](const std::string& fault)
            {
                if (!fault.empty())
                {
                    Log::Write("house adverts: banner " + unit + " did not load: " + fault);
                    return;
                }
                loaded = true;
                Refresh();
                // Raised last, when the picture is already in line, so a listener may call Show or
                // Hide straight away.
                Raise(OnAdLoaded);
            });
    }
    void Show() override
    {
        shown = true;
        Refresh();
    }
    void Hide() override
    {
        shown = false;
        Refresh();
    }
    // The fixed height of the strip, 100, whether or not the banner is loaded or shown.
    float GetHeightInPixels() const override { return HouseAdScreens::kBannerSize.y; }
    void SetPosition(AdPosition at) override
    {
        position = at;
        Refresh();
    }

  private:
    // Shown where it was asked to be, once it has something to show.
    void Refresh()
    {
        // Before the first load, Show, Hide and SetPosition only store what was asked; the Refresh
        // at the end of the load applies it.
        if (!loaded) return;
        GameObject* v = view.Get();
        // A banner that is loaded but not asked for builds no objects yet.
        if (!v && !shown) return;
        if (!v)
        {
            // Built at the first showing, and again if the earlier view has been destroyed. It
            // comes inactive, so it is placed below before it becomes visible.
            v = HouseAdScreens::BuildBanner(network.Layer().gameObject);
            v->GetComponent<AnimatedButton>()->AddListener(HouseAdNetwork::OpenDeveloperPage);
            view = Handle<GameObject>(v);
        }
        v->localPosition = HouseAdScreens::BannerPlace(static_cast<int>(position));
        v->SetActive(shown);
    }

    HouseAdNetwork& network;
    std::string unit;
    AdPosition position;
    Loading loading;
    bool loaded = false, shown = false;
    Handle<GameObject> view;
};

} // namespace

// The network's one rewarded video.
class HouseAdNetwork::Video : public RewardBasedVideoAd
{
  public:
    explicit Video(HouseAdNetwork& network_) : network(network_), loading(network_) {}

    void LoadAd(const AdRequest&, const std::string&) override
    {
        // loaded is already spent while a video plays, so the next one can be loaded during play.
        // IsLoaded still answers false until the current one has closed.
        if (loaded) return;
        loading.Start(
            [this](const std::string& fault)
            {
                if (!fault.empty())
                {
                    // This event carries the fault as an argument, so it is checked here; Raise
                    // only takes events without arguments.
                    if (OnAdFailedToLoad) OnAdFailedToLoad(fault);
                    return;
                }
                loaded = true;
                Raise(OnAdLoaded);
            });
    }
    // One that is playing cannot be shown again, whatever has loaded meanwhile.
    bool IsLoaded() const override { return loaded && !playing; }
    void Show() override
    {
        if (!IsLoaded()) return;
        loaded = false;
        playing = true;
        HouseAdLayer& layer = network.Layer();
        // CollectButton closes the advert too, but it stays inactive until ShowVideoRewarded
        // switches it on, so before the payout Close is the one that counts.
        auto cover = OpenCover(layer, HouseAdScreens::RewardedVideoScreen(), {"Close", "CollectButton"});
        std::weak_ptr<void> token = alive;
        OnClick(cover->screen.Get(), "MoreGamesButton",
                [this, token]
                {
                    // The dialog lives on the layer and can outlast this video, so the token is
                    // checked before any member is used.
                    if (token.expired()) return;
                    Raise(OnAdLeavingApplication);
                    OpenDeveloperPage();
                });
        layer.StartCoroutine(Play(cover, alive));
    }

  private:
    // Opening, started, the countdown, rewarded when it ran to the end, closed; the game is held
    // paused from the opening to the close.
    Routine Play(std::shared_ptr<Cover> cover, std::weak_ptr<void> self)
    {
        // Waiting a frame first means that OnAdOpening is not raised while Show is still running.
        co_await WaitNextFrame();
        // The video may be destroyed during any wait, so this check follows each one before a
        // member is touched.
        if (self.expired()) co_return;
        Engine::Current().HoldPause(true);
        Raise(OnAdOpening);
        co_await WaitNextFrame();
        if (self.expired()) co_return;
        Raise(OnAdStarted);
        const float length = network.settings.videoSeconds;
        float played = 0;
        // With videoSeconds at 5 and half-second frames the bar is drawn at 0, 0.1 and so on up to
        // 0.9, and the loop ends when played reaches 5. A length of 0 or less skips the loop, and
        // so the division, and pays out at once.
        while (!cover->Closed() && played < length)
        {
            HouseAdScreens::ShowVideoProgress(cover->screen.Get(), length - played, played / length);
            co_await WaitNextFrame();
            if (self.expired()) co_return;
            played += Time::deltaTime();
        }
        // The loop also ends when the player closes the video, so this asks again: a close before
        // the countdown has run out earns nothing.
        if (!cover->Closed())
        {
            HouseAdScreens::ShowVideoRewarded(cover->screen.Get());
            if (OnAdRewarded) OnAdRewarded(Reward{"coins", 1});
        }
        while (!cover->Closed())
        {
            co_await WaitNextFrame();
            if (self.expired()) co_return;
        }
        // Cleared before OnAdClosed, so a listener may show the next video at once if it has
        // loaded. That video takes its own pause hold a frame later, after the release below.
        playing = false;
        Raise(OnAdClosed);
        Engine::Current().HoldPause(false);
    }

    HouseAdNetwork& network;
    Loading loading;
    bool loaded = false, playing = false;
    std::shared_ptr<int> alive = std::make_shared<int>(); // for what waits on the video
};

HouseAdNetwork::HouseAdNetwork(Settings settings_)
    : settings(settings_), video(std::make_unique<Video>(*this))
{
    HouseAdScreens::RegisterTemplates();
}

HouseAdNetwork::~HouseAdNetwork()
{
    // The video refers back to this network, so it goes first; routines still waiting on it then
    // find their token expired. Banners and interstitials made by this network refer to it as well
    // and must not be used after it.
    video.reset();
    if (GameObject* l = layer ? layer->gameObject : nullptr; l && Engine::HasCurrent()) Destroy(l);
}

bool HouseAdNetwork::ReadSettings(const std::string& text, Settings& into)
{
    // The last two arguments turn exceptions off and allow comments in the text. Unreadable text
    // then gives a discarded value, which is not an object.
    const auto doc = nlohmann::json::parse(text, nullptr, false, true);
    if (!doc.is_object()) return false;
    const auto part = doc.find("houseAdverts");
    // Settings without this part are valid: into keeps what it had.
    if (part == doc.end() || !part->is_object()) return true;
    try
    {
        // A missing key keeps the value already in into, while a value of the wrong kind throws.
        // The fields are written in turn, so after a false return the earlier ones may already
        // have changed.
        into.loadSeconds = part->value("loadSeconds", into.loadSeconds);
        into.failLoading = part->value("failLoading", into.failLoading);
        into.offline = part->value("offline", into.offline);
        into.videoSeconds = part->value("videoSeconds", into.videoSeconds);
    }
    catch (const nlohmann::json::exception&)
    {
        return false; // a value of the wrong kind
    }
    return true;
}

// The house network serves the game whatever it is called.
void HouseAdNetwork::Initialize(const std::string&) {}

bool HouseAdNetwork::IsReachable() const
{
    return !settings.offline;
}

std::unique_ptr<InterstitialAd> HouseAdNetwork::CreateInterstitial(const std::string& adUnitId)
{
    return std::make_unique<HouseInterstitial>(*this, adUnitId);
}

std::unique_ptr<BannerView> HouseAdNetwork::CreateBanner(const std::string& adUnitId, AdPosition position)
{
    return std::make_unique<HouseBanner>(*this, adUnitId, position);
}

RewardBasedVideoAd& HouseAdNetwork::RewardBasedVideo()
{
    return *video;
}

HouseAdLayer& HouseAdNetwork::Layer()
{
    // Made at first use, and made again if the earlier layer has been destroyed.
    if (HouseAdLayer* l = layer.Get()) return *l;
    GameObject* o = GameObject::Create(kLayerName);
    DontDestroyOnLoad(o);
    o->AddComponent<Canvas>()->sortingOrder = kLayerOrder;
    auto* l = o->AddComponent<HouseAdLayer>();
    l->opener = o->AddComponent<PopupOpener>();
    l->opener->m_canvas = Handle<GameObject>(o);
    layer = Handle<HouseAdLayer>(l);
    return *l;
}

std::string HouseAdNetwork::LoadFault() const
{
    // Offline is asked first, so it names the fault when both switches are on.
    if (settings.offline) return "Network Error";
    if (settings.failLoading) return "No fill";
    return {};
}

void HouseAdNetwork::OpenInterstitial()
{
    HouseAdLayer& l = Layer();
    auto cover = OpenCover(l, HouseAdScreens::InterstitialScreen(), {"Close"});
    // This button does not close the poster, so the game stays paused until Close is pressed. The
    // function is static, so the listener needs no check that the network still exists.
    OnClick(cover->screen.Get(), "MoreGamesButton", OpenDeveloperPage);
    l.StartCoroutine(CoverTheGame(cover));
}

void HouseAdNetwork::OpenDeveloperPage()
{
    Services::Links().Open(StoreLinks::DeveloperPage());
}
