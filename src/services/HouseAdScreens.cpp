// HouseAdScreens.cpp: laying out the house adverts.
#include "services/HouseAdScreens.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "platform/Tween.h"
#include "presentation/AnimatedButton.h"
#include "presentation/Dialogs.h"
#include "presentation/Popup.h"
#include "vocabulary/Configure.h"

using namespace pv;

// Making the banner taller than the strip stops the build here instead of letting it cover part of
// the game.
static_assert(HouseAdScreens::kBannerSize.y <= Dialogs::kBannerStrip,
              "the banner fits the strip kept for it");

namespace
{

const Color kPlumOutline = Color::Rgb8(91, 26, 72);
// A full-screen advert hides the game almost wholly.
const Color kCover = Color::Rgb8(24, 12, 20, 0.88f);

GameObject* NamedLabel(GameObject* parent, const char* name, const std::string& text, Vector3 at, float size,
                       LabelStyle style, float maxWidth = 0)
{
    GameObject* o = Dialogs::Label(parent, text, at, size, style, maxWidth);
    // The name is what FindChild looks for later: ShowVideoProgress and ShowVideoRewarded reach
    // "Countdown" and "Note" through it.
    o->name = name;
    return o;
}

// The small "Ad" mark every advert carries.
void AdBadge(GameObject* parent, Vector3 at)
{
    GameObject* badge = Dialogs::Picture(parent, "AdBadge", kSolidPicture, at, {52, 30});
    badge->GetComponent<Image>()->color = Color::Rgb8(255, 214, 92);
    // The text is a child of the badge, so its place is relative to the badge and follows it.
    GameObject* label = NamedLabel(badge, "Text", "Ad", {0, 1, 0}, 22, LabelStyle::Heading);
    label->GetComponent<pv::Text>()->color = kPlumOutline;
}

// A round close button that closes the popup it sits on.
void CloseCorner(GameObject* popup, Vector3 at)
{
    // HouseAdNetwork.cpp looks for the name "Close" to learn that the poster was dismissed. The
    // listener added here does the closing itself.
    GameObject* o = Dialogs::Picture(popup, "Close", Dialogs::ClosePicture(), at, {92, 92});
    o->GetComponent<Image>()->raycastTarget = true;
    auto* button = o->AddComponent<AnimatedButton>();
    Dialogs::AddPressedAnimation(o);
    // The listener keeps a handle instead of the pointer, so a press after the popup has gone
    // finds nothing to close.
    Handle<GameObject> owner(popup);
    button->AddListener(
        [owner]
        {
            if (GameObject* d = owner.Get())
                if (auto* p = d->GetComponent<Popup>()) p->Close();
        });
}

// A cake on the kitchen counter with pieces hopping beside it, so the video reads as playing.
void HoppingPieces(GameObject* picture)
{
    // The cake and the pieces are children of the picture, so their places count from its middle.
    Dialogs::Picture(picture, "Cake", Configure::CakePicture(2, 4), {0, -86, 0}, {200, 200});
    const std::string pieces[] = {Configure::Cookie1(), Configure::Cookie4(), Configure::Cookie6(),
                                  Configure::Cookie5()};
    const Vector3 places[] = {{-215, -120, 0}, {-115, -120, 0}, {115, -120, 0}, {215, -120, 0}};
    for (int k = 0; k < 4; ++k)
    {
        GameObject* piece = Dialogs::Picture(picture, "Piece", pieces[k], places[k], {92, 92});
        // Each piece rises 46 units in 0.42 seconds and comes back, over and over. The delays are
        // 0, 0.14, 0.28 and 0.42 seconds, so the last piece sets off as the first one turns back,
        // and the hop runs along the row.
        Tweens::MoveBy(piece, {0, 46, 0}, 0.42f)
            .SetLocal()
            .SetEase(Ease::EaseOutQuad)
            .SetDelay(0.14f * k)
            .SetLoops(-1, LoopType::PingPong);
    }
}

GameObject* BuildInterstitial()
{
    GameObject* d = GameObject::Create("HouseInterstitial");
    d->AddComponent<Popup>()->backgroundColor = kCover;
    Dialogs::AddOpenCloseAnimation(d);
    // The poster covers the whole screen and takes every tap that misses its buttons.
    GameObject* poster = Dialogs::Picture(d, "Poster", HouseAdScreens::InterstitialPicture(), {0, 0, 0},
                                          {kReferenceWidth, kReferenceHeight});
    poster->GetComponent<Image>()->raycastTarget = true;
    // Later children are drawn over earlier ones, so the poster has to come first and the cake,
    // texts and buttons after it.
    Dialogs::Picture(d, "Cake", Configure::CakePicture(8, 4), {0, -34, 0}, {440, 440});
    GameObject* headline =
        NamedLabel(d, "Headline", "New levels are baking!", {0, 456, 0}, 62, LabelStyle::Title, 620);
    headline->GetComponent<pv::Text>()->outlineColor = kPlumOutline;
    GameObject* body =
        NamedLabel(d, "Body", "Cakes, cookies and sweet puzzles, fresh from the oven every week", {0, 330, 0},
                   34, LabelStyle::Heading, 560);
    body->GetComponent<pv::Text>()->color = kPlumOutline;
    Dialogs::Button(d, "MoreGamesButton", "More games", {0, -470, 0}, {380, 124}, ButtonColor::Green);
    AdBadge(d, {-316, 608, 0});
    CloseCorner(d, {300, 580, 0});
    return d;
}

GameObject* BuildRewardedVideo()
{
    // MakeDialog returns an object that already has its Popup, so the next line only changes the
    // colour; BuildInterstitial adds the component itself.
    GameObject* d = Dialogs::MakeDialog("HouseRewardedVideo", {660, 1040});
    d->GetComponent<Popup>()->backgroundColor = kCover;
    Dialogs::Title(d, "Sponsored");
    GameObject* screen =
        Dialogs::ImageSlot(d, "Screen", HouseAdScreens::VideoPicture(), {0, 170, 0}, {600, 520});
    GameObject* picture = screen->FindChild("Picture");
    // Smaller than its slot of 600 by 520, which leaves a rim of 14 units on every side.
    picture->GetComponent<Image>()->size = {572, 492};
    HoppingPieces(picture);
    AdBadge(screen, {-262, 226, 0});
    NamedLabel(d, "Headline", "New levels are baking!", {0, -150, 0}, 42, LabelStyle::Heading, 600);
    // Empty until the first ShowVideoProgress, which the network calls as the countdown starts.
    NamedLabel(d, "Countdown", "", {0, -222, 0}, 50, LabelStyle::Number, 600);
    GameObject* bar = Dialogs::Picture(d, "Bar", Dialogs::SlotPicture({520, 44}), {0, -290, 0}, {520, 44});
    // ShowVideoProgress finds this as "Bar/Fill", so both names and the nesting matter. At 496 by
    // 24 in a bar of 520 by 44 it leaves 12 units at each end and 10 above and below.
    GameObject* fill = Dialogs::Picture(bar, "Fill", HouseAdScreens::VideoBarPicture(), {0, 0, 0}, {496, 24});
    auto* image = fill->GetComponent<Image>();
    image->fillMethod = FillMethod::Horizontal;
    // The bar starts empty; ShowVideoProgress then sets the part watched, from 0 to 1.
    image->fillAmount = 0;
    NamedLabel(d, "Note", "Watch to the end to earn your reward", {0, -344, 0}, 28, LabelStyle::Body, 600);
    Dialogs::Button(d, "MoreGamesButton", "More games", {0, -430, 0}, {330, 110}, ButtonColor::Orange);
    AnimatedButton* collect =
        Dialogs::Button(d, "CollectButton", "Collect", {0, -430, 0}, {330, 110}, ButtonColor::Green);
    // Collect has the same place and size as "More games", so only one of the two may be active.
    // ShowVideoRewarded swaps them when the video has paid out.
    collect->gameObject->SetActive(false);
    Handle<GameObject> owner(d);
    // This only closes the popup. The network adds a listener of its own to the same button to
    // mark the advert closed.
    collect->AddListener(
        [owner]
        {
            if (GameObject* o = owner.Get())
                if (auto* p = o->GetComponent<Popup>()) p->Close();
        });
    Dialogs::CloseButton(d);
    return d;
}

pv::Text* TextOf(GameObject* screen, const char* name)
{
    // A missing screen, child or text component gives null, and the callers then leave that part
    // out.
    GameObject* o = screen ? screen->FindChild(name) : nullptr;
    return o ? o->GetComponent<pv::Text>() : nullptr;
}

} // namespace

void HouseAdScreens::RegisterTemplates()
{
    // Registered under the same names that HouseAdNetwork passes to the popup opener. Only the
    // functions are handed over here; no screen is built yet.
    Templates::Register(InterstitialScreen(), BuildInterstitial);
    Templates::Register(RewardedVideoScreen(), BuildRewardedVideo);
}

GameObject* HouseAdScreens::BuildBanner(GameObject* layer)
{
    GameObject* banner = GameObject::Create("HouseBanner", layer);
    // A banner can be built while a full-screen advert is up; going first among the layer's
    // children keeps it underneath.
    banner->SetAsFirstSibling();
    // HouseBanner sets the position and then switches it on, so it is not seen at a place it was
    // not asked for.
    banner->SetActive(false);
    auto* strip = banner->AddComponent<Image>();
    strip->picture = BannerPicture();
    strip->size = kBannerSize;
    // The whole strip is the button. What a press does is added by HouseBanner after this returns.
    banner->AddComponent<AnimatedButton>();
    GameObject* headline =
        NamedLabel(banner, "Headline", "More sweet puzzles", {-4, 16, 0}, 34, LabelStyle::Title, 400);
    headline->GetComponent<pv::Text>()->outlineColor = kPlumOutline;
    GameObject* sub = NamedLabel(banner, "Subline", "Free to play, new levels every week", {-4, -22, 0}, 22,
                                 LabelStyle::Body, 400);
    sub->GetComponent<pv::Text>()->color = Color::Rgb8(255, 236, 246);
    NamedLabel(banner, "Play", "PLAY", {246, 3, 0}, 30, LabelStyle::Button)
        ->GetComponent<pv::Text>()
        ->outlineColor = Color::Rgb8(30, 106, 44);
    AdBadge(banner, {-294, 33, 0});
    return banner;
}

Vector3 HouseAdScreens::BannerPlace(int position)
{
    // Places are measured from the middle of the screen to the middle of the banner, so half the
    // space left over puts the banner flush with an edge. Across, that is (720 - 640) / 2 = 40,
    // which puts the left corners at -40 and the right ones at 40.
    const float x = (kReferenceWidth - kBannerSize.x) / 2, y = (kReferenceHeight - kBannerSize.y) / 2;
    // The caller casts an AdPosition to this number, so the cases have to keep step with that
    // enum. Number 1 and unknown numbers fall through to the bottom.
    switch (position)
    {
        case 0:
            return {0, y, 0}; // top
        case 2:
            return {-x, y, 0}; // top left
        case 3:
            return {x, y, 0}; // top right
        case 4:
            return {-x, -y, 0}; // bottom left
        case 5:
            return {x, -y, 0}; // bottom right
        case 6:
            return {0, 0, 0}; // centre
        default:
            return {0, -y, 0}; // bottom
    }
}

void HouseAdScreens::ShowVideoProgress(GameObject* screen, float secondsLeft, float watched)
{
    // Rounded up, so 4.2 seconds left reads "Reward in 5" and 0.3 reads "Reward in 1"; it says 0
    // only when no time is left. A negative rest counts as 0.
    if (pv::Text* t = TextOf(screen, "Countdown"))
        t->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(std::max(0.0f, secondsLeft))));
    if (GameObject* fill = screen ? screen->FindChild("Bar/Fill") : nullptr)
        fill->GetComponent<Image>()->fillAmount = std::clamp(watched, 0.0f, 1.0f);
}

void HouseAdScreens::ShowVideoRewarded(GameObject* screen)
{
    if (!screen) return;
    // Fills the bar, but also writes "Reward in 0" into the countdown, so the final text has to be
    // set after it.
    ShowVideoProgress(screen, 0, 1);
    if (pv::Text* t = TextOf(screen, "Countdown")) t->text = "Reward earned!";
    if (pv::Text* t = TextOf(screen, "Note")) t->text = "Thanks for watching!";
    if (GameObject* countdown = screen->FindChild("Countdown"))
        Tweens::PunchScale(countdown, {0.3f, 0.3f, 0}, 0.5f);
    // "More games" goes as Collect appears in the same spot, so a press there now closes the
    // dialog.
    if (GameObject* more = screen->FindChild("MoreGamesButton")) more->SetActive(false);
    if (GameObject* collect = screen->FindChild("CollectButton")) collect->SetActive(true);
}
