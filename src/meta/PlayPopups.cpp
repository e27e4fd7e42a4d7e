// PlayPopups.cpp: building the level's end popups and the settings popup with the dialog toolkit.
#include "meta/PlayPopups.h"

#include <cmath>

#include "board/Board.h"
#include "level/LevelLoader.h"
#include "meta/MapLayout.h"
#include "meta/MapPopups.h"
#include "meta/ShopPopups.h"
#include "meta/UILosePopup.h"
#include "meta/UISettings.h"
#include "meta/UISettingsPopup.h"
#include "meta/UIWinPopup.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "play/PlayHud.h"
#include "play/TurnPopups.h"
#include "presentation/AnimatedButton.h"
#include "presentation/AudioManager.h"
#include "presentation/Dialogs.h"
#include "presentation/PopupOpener.h"
#include "presentation/SceneTransition.h"
#include "vocabulary/Configure.h"

using namespace pv;

namespace
{

// Read when a dialog is built, not when its template is registered. Register sets it before its
// once-per-run check, so a later call with another scene name still reaches the dialogs built
// after it.
std::string gMapScene = "map";

// Puts the transition on the dialog itself and returns a handle, so the button callbacks that keep
// it find nothing, instead of a dangling pointer, once the dialog is gone.
Handle<SceneTransition> ToMap(GameObject* dialog)
{
    auto* t = dialog->AddComponent<SceneTransition>();
    t->scene = gMapScene;
    return Handle<SceneTransition>(t);
}

// Without a level loader the popups fall back to cake 0, so the builders need no check of their
// own.
int LevelCake()
{
    return LevelLoader::instance ? LevelLoader::instance->cake : 0;
}

// The word that the level is won, the stars, the cake, the score and the coins of a won level,
// from the word at y = heading down; the buttons are added by the caller. A win with no star at
// all still says so plainly.
UIWinPopup* WinContent(GameObject* d, const std::string& title, float heading)
{
    auto* win = d->AddComponent<UIWinPopup>();
    win->levelText = Handle<Text>(Dialogs::Title(d, title)->FindChild("Text")->GetComponent<Text>());
    GameObject* won = Dialogs::Label(d, "Level complete!", {0, heading, 0}, 46, LabelStyle::Heading, 520);
    won->name = "Complete";
    won->GetComponent<Text>()->bestFit = true;
    // The rows below hang from this one value, so moving the heading moves the whole block. With
    // heading 334, top is 222: the outer stars sit at 196, the middle one at 222, the cake at 12,
    // the score at -148 and the coin at -218.
    const float top = heading - 112;
    const Vector3 places[] = {{-150, top - 26, 0}, {0, top, 0}, {150, top - 26, 0}};
    const float sizes[] = {118, 142, 118};
    Handle<GameObject>* stars[] = {&win->star1, &win->star2, &win->star3};
    for (int k = 0; k < 3; ++k)
    {
        // The empty slot is added first, at the same place and size as the gold star, so a place
        // whose gold star is switched off still shows its slot.
        Dialogs::Picture(d, "StarSlot" + std::to_string(k + 1), PlayHud::StarEmptyPicture(), places[k],
                         {sizes[k], sizes[k]});
        *stars[k] = Handle<GameObject>(Dialogs::Picture(
            d, "Star" + std::to_string(k + 1), Configure::StarGold(), places[k], {sizes[k], sizes[k]}));
    }
    GameObject* plate = Dialogs::ImageSlot(d, "CakePlate", "", {0, top - 210, 0}, {230, 230});
    GameObject* cake = plate->FindChild("Picture");
    // Alpha is set to full here so that the cake shows whatever alpha ImageSlot gave its picture.
    // The size of 210 leaves a rim of 10 around the cake on the plate of 230.
    cake->GetComponent<Image>()->color.a = 1;
    cake->GetComponent<Image>()->size = {210, 210};
    // The picture is chosen while the dialog is being built, so the loader must already hold the
    // level's cake by then.
    cake->GetComponent<Image>()->picture = Configure::CakePicture(LevelCake(), 4);
    win->cake = Handle<Image>(cake->GetComponent<Image>());
    GameObject* score = Dialogs::Label(d, "Score: 0", {0, top - 370, 0}, 44, LabelStyle::Heading, 520);
    score->GetComponent<Text>()->bestFit = true;
    win->scoreText = Handle<Text>(score->GetComponent<Text>());
    // The coin ends where the number starts: -52 + 31 = -21, and the label of width 110 centred on
    // 34 begins at 34 - 55 = -21. Left alignment keeps the number beside the coin however many
    // digits it has.
    Dialogs::Picture(d, "Coin", PlayPopups::CoinPicture(), {-52, top - 440, 0}, {62, 62});
    GameObject* bonus = Dialogs::Label(d, "0", {34, top - 442, 0}, 50, LabelStyle::Number, 110);
    bonus->name = "Bonus";
    bonus->GetComponent<Text>()->align = TextAlign::Left;
    bonus->GetComponent<Text>()->bestFit = true;
    win->bonusText = Handle<Text>(bonus->GetComponent<Text>());

    // The level's gift, on a plate beside the cake.
    GameObject* gift =
        Dialogs::Picture(d, "ItemBonus", MapLayout::BonusPlate(), {196, top - 190, 0}, {124, 124});
    // Children of the gift are placed relative to its plate. The count at -64 lies on the lower
    // edge of the plate, which is 62 from its centre.
    GameObject* item = Dialogs::Picture(gift, "Item", "", {0, 2, 0}, {88, 88});
    win->item_image = Handle<Image>(item->GetComponent<Image>());
    GameObject* count = Dialogs::Label(gift, "+1", {0, -64, 0}, 40, LabelStyle::Number);
    count->name = "Count";
    win->item_number = Handle<Text>(count->GetComponent<Text>());
    // The gift starts hidden with its picture and count already in the handles, so it can be
    // filled before it is switched on.
    gift->SetActive(false);

    // The listener captures a handle and resolves it on each click. A raw pointer would dangle if
    // the dialog were destroyed before the callback ran.
    Handle<UIWinPopup> self(win);
    Dialogs::IconButton(d, "ShareButton", PlayPopups::ShareGlyph(), {222, top - 436, 0}, 84,
                        ButtonColor::Blue)
        ->AddListener(
            [self]
            {
                if (UIWinPopup* w = self.Get())
                {
                    if (AudioManager::instance) AudioManager::instance->ButtonClickAudio();
                    w->ShareOnFacebook();
                }
            });
    auto* note = d->AddComponent<PopupOpener>();
    note->popupPrefab = MapPopups::NotePopup();
    win->note = Handle<PopupOpener>(note);
    return win;
}

// Shared by the win and rate popups. The label is also handed to the win component through
// buttonText, so a caller that changes the wording, as the rate popup does, changes the same text
// object.
AnimatedButton* ContinueButton(GameObject* d, UIWinPopup* win, Vector3 at, Handle<SceneTransition> toMap)
{
    AnimatedButton* button =
        Dialogs::Button(d, "ContinueButton", "Continue", at, {300, 110}, ButtonColor::Green);
    win->buttonText = Handle<Text>(button->gameObject->FindChild("Text")->GetComponent<Text>());
    Handle<UIWinPopup> self(win);
    button->AddListener(
        [self, toMap]
        {
            // MapAutoPopup runs before the transition starts, while this scene is still in place.
            // The two handles are resolved separately, so a missing one does not stop the other.
            if (UIWinPopup* w = self.Get()) w->MapAutoPopup();
            if (SceneTransition* t = toMap.Get()) t->PerformTransition();
        });
    return button;
}

GameObject* BuildWinPopup(const std::string& name, const std::string& title)
{
    GameObject* d = Dialogs::MakeDialog(name, {620, 880});
    UIWinPopup* win = WinContent(d, title, 334);
    ContinueButton(d, win, {0, -350, 0}, ToMap(d));
    return d;
}

// Reuses the win content with its heading 30 higher than in the win popup, which puts the coin at
// -188 and leaves room for the question at -258 above the two buttons.
GameObject* BuildRatePopup()
{
    GameObject* d = Dialogs::MakeDialog("RatePopup", {620, 960});
    UIWinPopup* win = WinContent(d, "Level", 364);
    const Handle<SceneTransition> toMap = ToMap(d);
    Dialogs::Label(d, "Enjoying Plumvale? Tell us with a rating!", {0, -258, 0}, 32, LabelStyle::Body, 520)
        ->name = "Ask";
    AnimatedButton* later = ContinueButton(d, win, {-140, -378, 0}, toMap);
    // Scaling shrinks the button from 300 by 110 to 240 by 88, text included. It then spans x from
    // -260 to -20, and the rate button spans 0 to 260, so they stay 20 apart.
    later->gameObject->localScale = {0.8f, 0.8f, 1};
    later->gameObject->FindChild("Text")->GetComponent<Text>()->text = "Later";
    AnimatedButton* rate =
        Dialogs::Button(d, "RateButton", "Rate", {130, -370, 0}, {260, 110}, ButtonColor::Orange);
    Handle<UIWinPopup> self(win);
    rate->AddListener(
        [self, toMap]
        {
            // Differs from the other button only in the call made before leaving; both use the
            // same transition, so either answer leads to the map scene.
            if (UIWinPopup* w = self.Get()) w->MapAutoPopupRate();
            if (SceneTransition* t = toMap.Get()) t->PerformTransition();
        });
    return d;
}

// An offer of the lose popup: what it does on the left, its price in coins on the right.
AnimatedButton* Offer(GameObject* d, const std::string& name, const std::string& text, float y,
                      ButtonColor color, Handle<Text>& cost)
{
    AnimatedButton* button = Dialogs::Button(d, name, text, {0, y, 0}, {460, 116}, color);
    GameObject* o = button->gameObject;
    // The text moves left to clear space for the price. On a button reaching from -230 to 230, the
    // coin takes x from 74 to 126 and the price label 132 to 222.
    o->FindChild("Text")->localPosition.x = -64;
    Dialogs::Picture(o, "Coin", PlayPopups::CoinPicture(), {100, 8, 0}, {52, 52});
    GameObject* price = Dialogs::Label(o, "0", {177, 6, 0}, 42, LabelStyle::Button, 90); // from x = 132
    price->name = "Cost";
    price->GetComponent<Text>()->align = TextAlign::Left;
    // Fills the caller's handle, which is a field of the lose component, so the price can be
    // changed after the dialog is built.
    cost = Handle<Text>(price->GetComponent<Text>());
    return button;
}

GameObject* BuildLosePopup(const std::string& name, const std::string& title)
{
    GameObject* d = Dialogs::MakeDialog(name, {600, 960});
    auto* lose = d->AddComponent<UILosePopup>();
    lose->toMap = ToMap(d);
    Dialogs::Title(d, title);
    Handle<UILosePopup> self(lose);
    // Turns a UILosePopup method into a button callback. The inner lambda copies both the handle
    // and the method pointer, because it is called long after this function has returned; a click
    // after the popup is gone does nothing.
    auto on = [self](void (UILosePopup::*click)())
    {
        return [self, click]
        {
            if (UILosePopup* l = self.Get()) (l->*click)();
        };
    };

    // The balance, with the way to the shop.
    GameObject* coins = GameObject::Create("Coins", d);
    // The balance row is one group, so its parts are placed relative to this point and move
    // together. The slot covers x from -130 to 110, and the plus button starts just past it at
    // 115.
    coins->localPosition = {0, 362, 0};
    Dialogs::Picture(coins, "Slot", Dialogs::SlotPicture({240, 74}), {-10, 0, 0}, {240, 74});
    Dialogs::Picture(coins, "Coin", PlayPopups::CoinPicture(), {-96, 2, 0}, {64, 64});
    GameObject* balance =
        Dialogs::Label(coins, "0", {19, -2, 0}, 44, LabelStyle::Number, 150); // from x = -56
    balance->name = "CoinText";
    balance->GetComponent<Text>()->align = TextAlign::Left;
    lose->coinText = Handle<Text>(balance->GetComponent<Text>());
    Dialogs::IconButton(coins, "ShopButton", MapLayout::PlusGlyph(), {146, 4, 0}, 62, ButtonColor::Green)
        ->AddListener(on(&UILosePopup::ShopButtonClick));
    auto* shop = d->AddComponent<PopupOpener>();
    shop->popupPrefab = ShopPopups::ShopPopupPlay();
    lose->shop = Handle<PopupOpener>(shop);

    Dialogs::Label(d, "Out of moves!", {0, 282, 0}, 48, LabelStyle::Heading);
    GameObject* plate = Dialogs::ImageSlot(d, "CakePlate", "", {0, 150, 0}, {180, 180});
    GameObject* cake = plate->FindChild("Picture");
    cake->GetComponent<Image>()->color.a = 1;
    cake->GetComponent<Image>()->size = {164, 164};
    cake->GetComponent<Image>()->picture = Configure::CakePicture(LevelCake(), 1);
    GameObject* score = Dialogs::Label(d, "Score: 0", {0, 28, 0}, 40, LabelStyle::Heading, 500);
    score->GetComponent<Text>()->bestFit = true;
    lose->scoreText = Handle<Text>(score->GetComponent<Text>());
    Dialogs::Label(d, "So close! Keep going?", {0, -28, 0}, 32, LabelStyle::Body)->name = "Ask";

    // Offer writes the price label into keepCost or skipCost and returns the button, so the handle
    // is set before the listener is attached.
    Offer(d, "KeepButton", "+5 Moves", -122, ButtonColor::Green, lose->keepCost)
        ->AddListener(on(&UILosePopup::KeepButtonClick));
    Offer(d, "SkipButton", "Skip level", -254, ButtonColor::Orange, lose->skipCost)
        ->AddListener(on(&UILosePopup::SkipButtonClick));
    // Two buttons of 222 centred on -118 and 118 span -229 to 229 with a gap of 14, which lines
    // the row up with the offers of width 460 above.
    Dialogs::Button(d, "ReplayButton", "Replay", {-118, -384, 0}, {222, 100}, ButtonColor::Blue)
        ->AddListener(on(&UILosePopup::ReplayButtonClick));
    Dialogs::Button(d, "ExitButton", "Map", {118, -384, 0}, {222, 100}, ButtonColor::Red)
        ->AddListener(on(&UILosePopup::ExitButtonClick));
    return d;
}

// The burst of a star of the win popup: a ring that swells and fades, and sparkles flying out.
GameObject* BuildStarExplode()
{
    GameObject* burst = GameObject::Create("StarExplode");
    GameObject* ring = Dialogs::Picture(burst, "Ring", "Effects/Particles/ring", {0, 0, 0}, {150, 150});
    ring->GetComponent<Image>()->color = Color::Rgb8(255, 226, 120);
    // The ring grows from 0.3 to 1.9 of its size of 150, so from 45 to 285 across, while it fades
    // over the same half second.
    ring->localScale = {0.3f, 0.3f, 1};
    Tweens::ScaleTo(ring, {1.9f, 1.9f, 1}, 0.5f).SetEase(Ease::EaseOutQuad);
    Tweens::FadeTo(ring, 0, 0.5f);
    for (int k = 0; k < 10; ++k)
    {
        // Ten directions 36 degrees apart, turned by 0.3 radians, about 17 degrees: the first
        // spark flies at 17 degrees, the second at 53. Even ones are the larger stars that fly
        // 130, odd ones the sparkles that fly 100.
        const float a = 2 * kPi * static_cast<float>(k) / 10 + 0.3f;
        const bool star = k % 2 == 0;
        GameObject* spark =
            Dialogs::Picture(burst, "Sparkle", star ? "Effects/Particles/star" : "Effects/Particles/sparkle",
                             {0, 0, 0}, star ? Vector2{40, 40} : Vector2{30, 30});
        spark->GetComponent<Image>()->color = star ? Color::Rgb8(255, 214, 92) : Color::white();
        const float reach = star ? 130.0f : 100.0f;
        // The targets are offsets from the burst, which is why the move is local: the sparks
        // spread around the burst wherever it is placed.
        Tweens::MoveTo(spark, {std::cos(a) * reach, std::sin(a) * reach, 0}, 0.6f)
            .SetLocal()
            .SetEase(Ease::EaseOutQuad);
        // The fade starts slowly while the flight starts fast. Halfway through, a spark has
        // covered three quarters of its way but lost only a quarter of its opacity, so the spread
        // is seen.
        Tweens::FadeTo(spark, 0, 0.6f).SetEase(Ease::EaseInQuad);
    }
    // The burst removes itself and its children 0.1 seconds after the longest tween ends at 0.6.
    // Lengthening a tween means raising this too, or the effect is cut off.
    Destroy(burst, 0.7);
    return burst;
}

// The close cross and Resume both go through CloseButtonClick, so the two ways back to the game
// cannot drift apart. The three buttons are 124 apart and 110 high, which leaves gaps of 14.
GameObject* BuildSettingsPopup()
{
    GameObject* d = Dialogs::MakeDialog("SettingsPopup", {560, 700});
    auto* settings = d->AddComponent<UISettingsPopup>();
    settings->toMap = ToMap(d);
    Dialogs::Title(d, "Paused");
    Handle<UISettingsPopup> self(settings);
    Dialogs::CloseButton(d)->AddListener(
        [self]
        {
            if (UISettingsPopup* s = self.Get()) s->CloseButtonClick();
        });
    Dialogs::SoundSwitch(d, {-90, 170, 0}, 124);
    Dialogs::MusicSwitch(d, {90, 170, 0}, 124);
    Dialogs::Button(d, "ResumeButton", "Resume", {0, 20, 0}, {340, 110}, ButtonColor::Green)
        ->AddListener(
            [self]
            {
                if (UISettingsPopup* s = self.Get()) s->CloseButtonClick();
            });
    Dialogs::Button(d, "ReplayButton", "Replay", {0, -104, 0}, {340, 110}, ButtonColor::Orange)
        ->AddListener(
            [self]
            {
                if (UISettingsPopup* s = self.Get()) s->Replay();
            });
    Dialogs::Button(d, "MapButton", "Map", {0, -228, 0}, {340, 110}, ButtonColor::Red)
        ->AddListener(
            [self]
            {
                if (UISettingsPopup* s = self.Get()) s->GoToMap();
            });
    return d;
}

} // namespace

void PlayPopups::Register(const std::string& mapScene)
{
    // Must stay above the check below, or a second call could not change the scene.
    gMapScene = mapScene;
    static bool done = false;
    if (done) return;
    done = true;
    Templates::Register(TurnPopups::WinPopup(), [] { return BuildWinPopup("WinPopup", "Level"); });
    Templates::Register(TurnPopups::WinPopupClassic(),
                        [] { return BuildWinPopup("WinPopupClassic", "Classic"); });
    Templates::Register(TurnPopups::RatePopup(), BuildRatePopup);
    // The names passed here matter beyond this builder: ShopManager looks for the open popup as
    // "LosePopup(Clone)" or "LosePopupClassic(Clone)" to refresh its coins, so a rename has to be
    // made in both places.
    Templates::Register(TurnPopups::LosePopup(), [] { return BuildLosePopup("LosePopup", "Level failed"); });
    Templates::Register(TurnPopups::LosePopupClassic(),
                        [] { return BuildLosePopup("LosePopupClassic", "Classic"); });
    Templates::Register(TurnPopups::SettingsPopup(), BuildSettingsPopup);
    Templates::Register(Configure::StarExplode(), BuildStarExplode);
    ShopPopups::Register();
}

GameObject* PlayPopups::BuildSettingsButton(GameObject* canvas)
{
    // Between the board and the banner advert along the bottom of the screen.
    AnimatedButton* button = Dialogs::IconButton(canvas, "SettingsButton", SettingsPicture(), {-300, -486, 0},
                                                 84, ButtonColor::Blue);
    GameObject* o = button->gameObject;
    auto* settings = o->AddComponent<UISettings>();
    auto* opener = o->AddComponent<PopupOpener>();
    opener->popupPrefab = TurnPopups::SettingsPopup();
    opener->m_canvas = Handle<GameObject>(canvas);
    settings->settingsPopup = Handle<PopupOpener>(opener);
    // The board is looked up by name once, while the button is built, so it must already be in the
    // scene; otherwise the handle stays empty.
    if (GameObject* b = GameObject::Find("Board")) settings->board = Handle<Board>(b->GetComponent<Board>());
    Handle<UISettings> self(settings);
    button->AddListener(
        [self]
        {
            if (UISettings* s = self.Get()) s->SettingsClick();
        });
    return o;
}
