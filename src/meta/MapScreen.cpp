// MapScreen.cpp: the map scene's objects.
//
// The classic stall is a UILevel marked CLASSIC whose level is Configure::maxLevel, the number
// the win and lose popups give the map back after classic play, so the classic popup offers the
// same boosters either way and a classic result is recorded under one number only. A classic
// level list (UILevelClassic) is not shown on the map itself: its buttons record the classic
// mode as they start, which on the map would turn every level popup into a classic one.
#include "meta/MapScreen.h"

#include "meta/Life.h"
#include "meta/MapLayout.h"
#include "meta/MapPopups.h"
#include "meta/MapScene.h"
#include "meta/PlayPopups.h"
#include "meta/ShopPopups.h"
#include "meta/UILevel.h"
#include "meta/UIScrollContent.h"
#include "meta/UIScrollViewport.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "platform/Tween.h"
#include "play/HelpOverlays.h"
#include "play/PlayHud.h"
#include "presentation/AnimatedButton.h"
#include "presentation/BackgroundMusic.h"
#include "presentation/Dialogs.h"
#include "presentation/PopupOpener.h"
#include "presentation/ScrolledButton.h"
#include "vocabulary/Configure.h"

using namespace pv;

namespace
{

const Color kSky = Color::Rgb8(150, 212, 250);
const Color kNumberOutline = Color::Rgb8(110, 50, 30);
constexpr Vector2 kPill{170, 66}; // the top bar's counters
constexpr int kVideoCoins = 20;   // what the map's coin video pays: a little more than the shop's
constexpr float kTopShelf = 128;  // the height of the shelf they stand on, from the top edge

GameObject* Picture(GameObject* parent, const std::string& name, const std::string& picture, Vector3 at,
                    Vector2 size)
{
    return Dialogs::Picture(parent, name, picture, at, size);
}

Handle<PopupOpener> Opener(GameObject* owner, const std::string& path)
{
    auto* opener = owner->AddComponent<PopupOpener>();
    opener->popupPrefab = path;
    return Handle<PopupOpener>(opener);
}

// The face of a level button, with its number and its stars under it; used by the classic stall too.
UILevel* LevelButton(Vector3 at, UILevel* ui)
{
    GameObject* o = ui->gameObject;
    o->localPosition = at;
    ui->openedBackgroundSprite = MapLayout::OpenedFace();
    ui->currentBackgroundSprite = MapLayout::CurrentFace();
    ui->lockedBackgroundSprite = MapLayout::LockedFace();
    ui->unavailableBackgroundSprite = MapLayout::SoonFace();
    ui->starGoldSprite = Configure::StarGold();
    ui->starGreySprite = PlayHud::StarEmptyPicture();

    GameObject* button = GameObject::Create("Button", o);
    auto* face = button->AddComponent<Image>();
    face->picture = MapLayout::OpenedFace();
    face->size = {118, 118};
    auto* press = button->AddComponent<ScrolledButton>();
    Dialogs::AddPressedAnimation(button);
    ui->background = Handle<Image>(face);
    ui->button = Handle<GameObject>(button);
    Handle<UILevel> self(ui);
    press->AddListener(
        [self]
        {
            if (UILevel* l = self.Get()) l->LevelClick();
        });

    GameObject* number = Dialogs::Label(button, "", {0, 5, 0}, 46, LabelStyle::Title);
    number->name = "Number";
    number->GetComponent<Text>()->outlineColor = kNumberOutline;
    ui->number = Handle<Text>(number->GetComponent<Text>());

    const Vector3 places[] = {{-40, -58, 0}, {0, -68, 0}, {40, -58, 0}};
    const float sizes[] = {38, 46, 38};
    Handle<Image>* stars[] = {&ui->star1, &ui->star2, &ui->star3};
    for (int k = 0; k < 3; ++k)
        *stars[k] = Handle<Image>(
            Picture(o, "Star" + std::to_string(k + 1), ui->starGreySprite, places[k], {sizes[k], sizes[k]})
                ->GetComponent<Image>());

    GameObject* lock = Picture(o, "Lock", MapLayout::LockPicture(), {38, -36, 0}, {50, 50});
    lock->SetActive(false);
    ui->lockMark = Handle<GameObject>(lock);
    GameObject* soon = Dialogs::Label(o, "soon", {0, -66, 0}, 28, LabelStyle::Title);
    soon->name = "Soon";
    soon->GetComponent<Text>()->outlineColor = Color::Rgb8(90, 96, 120);
    soon->SetActive(false);
    ui->soonLabel = Handle<GameObject>(soon);
    return ui;
}

void BuildLevels(GameObject* levels, int maxLevel, Handle<PopupOpener> popup)
{
    // Child 0 is the trail, so the button of level n is child n.
    GameObject* trail = GameObject::Create("Trail", levels);
    for (int n = 1; n < maxLevel; ++n)
        for (const Vector3& p : MapLayout::TrailBetween(n))
            Picture(trail, "Dot", MapLayout::TrailDot(), p, {28, 28});
    for (int n = 1; n <= maxLevel; ++n)
    {
        GameObject* o = GameObject::Create("Level " + std::to_string(n), levels);
        auto* ui = o->AddComponent<UILevel>();
        LevelButton(MapLayout::LevelPosition(n), ui);
        ui->levelPopup = popup;
        ui->available = MapLayout::LevelAvailable(n);
        const MapLayout::Bonus bonus = MapLayout::BonusOf(n);
        ui->bouns_item = bonus.item;
        ui->bouns_sl = bonus.sl;
        ui->bouns_stt = bonus.stt;
        if (!bonus.item.empty())
        {
            // The gift a level gives when it is first won, on a little plate beside its button,
            // clear of a three-figure number.
            GameObject* plate = Picture(o, "Bonus", MapLayout::BonusPlate(), {62, 50, 0}, {58, 58});
            Picture(plate, "Item", bonus.item, {0, 1, 0}, {42, 42});
        }
    }
}

GameObject* ClassicStall(GameObject* content, Handle<PopupOpener> popup, int maxLevel)
{
    GameObject* stall = GameObject::Create("Classic", content);
    stall->localPosition = MapLayout::ClassicPosition();
    Picture(stall, "Stall", MapLayout::ClassicStall(), {0, 40, 0}, {290, 252});
    GameObject* sign = Dialogs::Label(stall, "Classic", {0, 128, 0}, 34, LabelStyle::Title);
    sign->name = "Sign";
    sign->GetComponent<Text>()->outlineColor = Color::Rgb8(143, 36, 90);
    GameObject* o = GameObject::Create("ClassicButton", stall);
    auto* ui = o->AddComponent<UILevel>();
    ui->classic = LEVEL_STATUS::CLASSIC;
    ui->level = maxLevel;
    LevelButton({0, 6, 0}, ui);
    ui->levelPopup = popup;
    ui->number->text = "";
    Picture(ui->button.Get(), "Shuffle", Configure::CookieRainbow(), {0, 2, 0}, {78, 78});
    // Classic play keeps no stars on the stall.
    for (const Handle<Image>& s : {ui->star1, ui->star2, ui->star3}) s->gameObject->SetActive(false);
    return stall;
}

// A round button at the side of the map with its name under it.
AnimatedButton* SideButton(GameObject* hud, const std::string& name, const std::string& caption,
                           const std::string& glyph, Vector3 at, ButtonColor color, MapScene* map,
                           void (MapScene::*click)())
{
    AnimatedButton* b = Dialogs::IconButton(hud, name, glyph, at, 88, color);
    GameObject* label = Dialogs::Label(b->gameObject, caption, {0, -58, 0}, 24, LabelStyle::Title);
    label->name = "Caption";
    label->GetComponent<Text>()->outlineColor = kNumberOutline;
    Handle<MapScene> self(map);
    b->AddListener(
        [self, click]
        {
            if (MapScene* m = self.Get())
            {
                m->ButtonClickAudio();
                (m->*click)();
            }
        });
    return b;
}

// A counter on the top bar: a pill with an icon at its left and a number, which shrinks to the
// room between the icon and the pill's end (or whatever stands at its end, `end` from the pill's
// right edge) however long it grows.
Text* Counter(GameObject* at, const std::string& icon, Vector2 pill, Vector2 iconSize, float end = 0)
{
    Picture(at, "Pill", MapLayout::HudPill(), {16, 0, 0}, pill);
    Picture(at, "Icon", icon, {16 - pill.x / 2, 2, 0}, iconSize);
    const float left = 16 - pill.x / 2 + iconSize.x / 2 + 4, right = 16 + pill.x / 2 - 12 - end;
    GameObject* value =
        Dialogs::Label(at, "", {(left + right) / 2, 0, 0}, 34, LabelStyle::Title, right - left);
    value->name = "Value";
    Text* text = value->GetComponent<Text>();
    text->outlineColor = kNumberOutline;
    text->bestFit = true;
    return text;
}

// The dialog after a video: what it says, and the button that confirms it. The dialog dims the
// map and takes the taps meant for it, as every dialog does.
GameObject* BuildVideoPanel(const std::string& name, const char* buttonName, const char* buttonText,
                            void (MapScene::*confirm)())
{
    GameObject* d = Dialogs::MakeDialog(name, {600, 400});
    GameObject* disc =
        Picture(d, "Video", Dialogs::ButtonPicture({110, 121}, ButtonColor::Orange), {0, 150, 0}, {110, 121});
    Picture(disc, "Glyph", ShopPopups::VideoGlyph(), {0, 5, 0}, {72, 72});
    Dialogs::Label(d, "", {0, 22, 0}, 32, LabelStyle::Heading, 520)->name = "Text";
    Dialogs::Button(d, buttonName, buttonText, {0, -118, 0}, {260, 104}, ButtonColor::Green)
        ->AddListener(
            [confirm]
            {
                if (MapScene* m = MapScene::Find())
                {
                    m->ButtonClickAudio();
                    (m->*confirm)();
                }
            });
    return d;
}

void BuildHud(GameObject* canvas, MapScene* map)
{
    GameObject* hud = GameObject::Create("Hud", canvas);
    Handle<MapScene> self(map);
    Picture(hud, "Shade", MapLayout::HudShade(), {0, kReferenceHeight / 2 - 100, 0}, {kReferenceWidth, 200});
    // The counters' shelf across the top: the strip passes under it out of sight, and taps on it
    // never reach a level beneath. Its rounded ends and top edge lie past the screen's edges.
    const Vector2 shelf{kReferenceWidth + 40, kTopShelf + 32};
    GameObject* backing = Picture(hud, "Backing", Dialogs::PanelPicture(shelf),
                                  {0, kReferenceHeight / 2 + 32 - shelf.y / 2, 0}, shelf);
    backing->GetComponent<Image>()->raycastTarget = true;

    GameObject* bar = GameObject::Create("LifeBar", hud);
    bar->localPosition = {-236, 586, 0};
    auto* life = bar->AddComponent<Life>();
    Text* timer = Counter(bar, MapLayout::HeartPicture(), kPill, {86, 80});
    timer->fontSize = 30;
    life->timerText = Handle<Text>(timer);
    GameObject* count = Dialogs::Label(bar->FindChild("Icon"), "5", {0, 4, 0}, 36, LabelStyle::Title);
    count->name = "Lives";
    count->GetComponent<Text>()->outlineColor = Color::Rgb8(124, 29, 52);
    life->lifeText = Handle<Text>(count->GetComponent<Text>());
    GameObject* lifeTap = bar->FindChild("Pill");
    lifeTap->GetComponent<Image>()->raycastTarget = true;
    auto* lifeButton = lifeTap->AddComponent<AnimatedButton>();
    lifeButton->AddListener(
        [self]
        {
            if (MapScene* m = self.Get())
            {
                m->ButtonClickAudio();
                m->LifeButtonClick();
            }
        });

    GameObject* coins = GameObject::Create("Coins", hud);
    coins->localPosition = {-22, 586, 0};
    // The plus button stands over the coin pill's right end.
    map->coinText = Handle<Text>(Counter(coins, PlayPopups::CoinPicture(), kPill, {66, 66}, 30));
    AnimatedButton* plus =
        Dialogs::IconButton(coins, "CoinButton", MapLayout::PlusGlyph(), {98, 4, 0}, 54, ButtonColor::Green);
    plus->AddListener(
        [self]
        {
            if (MapScene* m = self.Get())
            {
                m->ButtonClickAudio();
                m->CoinButtonClick();
            }
        });

    GameObject* stars = GameObject::Create("Stars", hud);
    stars->localPosition = {214, 586, 0};
    map->starText = Handle<Text>(Counter(stars, Configure::StarGold(), kPill, {70, 70}));
    map->starText->fontSize = 30;

    SideButton(hud, "DailyRewardsButton", "Daily", MapLayout::CalendarGlyph(), {-300, 440, 0},
               ButtonColor::Orange, map, &MapScene::DailyRewardsButtonClick);
    SideButton(hud, "LuckySpinButton", "Spin", MapLayout::WheelGlyph(), {-300, 310, 0}, ButtonColor::Plum,
               map, &MapScene::LuckySpinButtonClick);
    SideButton(hud, "PackageButton", "Boosters", MapLayout::GiftGlyph(), {-300, 180, 0}, ButtonColor::Green,
               map, &MapScene::PackageButtonClick);
    SideButton(hud, "InviteButton", "Invite", MapLayout::InviteGlyph(), {300, 440, 0}, ButtonColor::Blue, map,
               &MapScene::InviteFriendClick);
    SideButton(hud, "RequestButton", "Challenge", MapLayout::ChallengeGlyph(), {300, 310, 0},
               ButtonColor::Red, map, &MapScene::RequestFriendClick);
    SideButton(hud, "RateButton", "Rate", MapLayout::RateGlyph(), {300, 180, 0}, ButtonColor::Orange, map,
               &MapScene::RatingClick);

    // The rewarded videos: a life on one side, coins on the other.
    const auto video = [self](int reward)
    {
        return [self, reward]
        {
            if (MapScene* m = self.Get())
            {
                m->ButtonClickAudio();
                m->WatchVideoForCoinButtonClick(reward);
            }
        };
    };
    for (const bool forCoins : {false, true})
    {
        AnimatedButton* b = Dialogs::IconButton(
            hud, forCoins ? "VideoCoinButton" : "VideoLifeButton", ShopPopups::VideoGlyph(),
            {forCoins ? 300.0f : -300.0f, 50, 0}, 88, forCoins ? ButtonColor::Orange : ButtonColor::Red);
        GameObject* label =
            Dialogs::Label(b->gameObject, forCoins ? "+" + std::to_string(kVideoCoins) : "+1 life",
                           {0, -58, 0}, 24, LabelStyle::Title);
        label->name = "Caption";
        label->GetComponent<Text>()->outlineColor = kNumberOutline;
        Dialogs::Picture(b->gameObject, "Reward",
                         forCoins ? PlayPopups::CoinPicture() : MapLayout::HeartPicture(), {32, 30, 0},
                         {44, 44});
        b->AddListener(video(forCoins ? kVideoCoins : 0));
    }

    // Above the banner's strip, and right of where the level buttons run.
    AnimatedButton* arrow = Dialogs::IconButton(hud, "FoundTarget", MapLayout::ArrowGlyph(),
                                                {300, -kReferenceHeight / 2 + Dialogs::kBannerStrip + 72, 0},
                                                96, ButtonColor::Orange);
    arrow->AddListener(
        [self]
        {
            if (MapScene* m = self.Get()) m->FoundTargetButtonClick();
        });
    arrow->gameObject->SetActive(false);
    map->foundTarget = Handle<GameObject>(arrow->gameObject);

    // The rating panel: hidden in this design; its buttons rate or dismiss it.
    const Vector2 size{560, 250};
    GameObject* panel = Picture(hud, "panel_rate", Dialogs::PanelPicture(size), {0, -440, 0}, size);
    panel->GetComponent<Image>()->raycastTarget = true;
    Dialogs::Label(panel, "Enjoying Plumvale?", {0, 50, 0}, 38, LabelStyle::Heading);
    Dialogs::Button(panel, "RateOk", "Rate", {-120, -44, 0}, {220, 96}, ButtonColor::Orange)
        ->AddListener(
            [self]
            {
                if (MapScene* m = self.Get()) m->RatingClick_Ok();
            });
    Dialogs::Button(panel, "RateNo", "Later", {120, -44, 0}, {220, 96}, ButtonColor::Blue)
        ->AddListener(
            [self]
            {
                if (MapScene* m = self.Get()) m->RatingClick_No();
            });
    panel->SetActive(false);
    map->panel_rate = Handle<GameObject>(panel);
}

} // namespace

void MapScreen::Register(const std::string& playScene)
{
    MapPopups::Register(playScene);
    Templates::Register(
        MapPopups::VideoInfoPopup(), []
        { return BuildVideoPanel("VideoInfoPopup", "VideoInfoOkButton", "OK", &MapScene::ok_video_reward); });
    Templates::Register(MapPopups::VideoCountPopup(),
                        []
                        {
                            return BuildVideoPanel("VideoCountPopup", "VideoCountOkButton", "Collect",
                                                   &MapScene::check_video_reward);
                        });
    HelpOverlays::Register();
}

void MapScreen::Build()
{
    BackgroundMusic::Make(); // every scene has its music object, which the music switch finds
    GameObject* camera = GameObject::Create("Main Camera");
    camera->AddComponent<Camera>()->backgroundColor = kSky;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    const int maxLevel = Configure::instance ? Configure::instance->maxLevel : 100;

    // The controller's object first, with the popups' openers; the controller itself comes last.
    GameObject* mapObject = GameObject::Create("MapScene");
    const Handle<PopupOpener> levelPopup = Opener(mapObject, MapPopups::LevelPopup());
    const Handle<PopupOpener> classicPopup = Opener(mapObject, MapPopups::LevelPopupClassic());

    // The strip's heights are measured from the screen's bottom edge.
    GameObject* view = GameObject::Create("ScrollView", canvas);
    view->localPosition = {0, -kReferenceHeight / 2, 0};
    GameObject* viewportObject = GameObject::Create("Viewport", view);
    auto* catcher = viewportObject->AddComponent<Image>();
    catcher->color = Color::white().WithAlpha(0);
    auto* viewport = viewportObject->AddComponent<UIScrollViewport>();
    GameObject* contentObject = GameObject::Create("Content", view);
    auto* content = contentObject->AddComponent<UIScrollContent>();
    viewport->content = Handle<UIScrollContent>(content);

    // Behind the pictures, a band of each one's top edge colour reaching a little into the next,
    // so no gap shows where two pictures meet between pixels.
    GameObject* backing = GameObject::Create("Backing", contentObject);
    GameObject* backgrounds = GameObject::Create("Backgrounds", contentObject);
    const std::vector<std::string> tiles = MapLayout::Backgrounds(maxLevel);
    for (size_t k = 0; k < tiles.size(); ++k)
    {
        GameObject* band = Picture(backing, "Band", kSolidPicture,
                                   {0, MapLayout::kTileHeight * (static_cast<float>(k) + 0.5f) + 8, 0},
                                   {kReferenceWidth, MapLayout::kTileHeight + 16});
        band->GetComponent<Image>()->color = MapLayout::TopEdgeOf(tiles[k]);
        GameObject* tile = Picture(backgrounds, "Background", tiles[k],
                                   {0, MapLayout::kTileHeight * (static_cast<float>(k) + 0.5f), 0},
                                   {kReferenceWidth, MapLayout::kTileHeight});
        content->backgrounds.push_back(Handle<Image>(tile->GetComponent<Image>()));
    }
    GameObject* stall = ClassicStall(contentObject, classicPopup, maxLevel);
    GameObject* levels = GameObject::Create("Levels", contentObject);
    // The player marker, over the current level once its button starts; small enough that, as it
    // bobs, it stays clear of the number of the level above.
    Picture(contentObject, "Person", MapLayout::PersonPicture(), {0, 0, 0}, {68, 80});
    BuildLevels(levels, maxLevel, levelPopup);

    auto* map = mapObject->AddComponent<MapScene>();
    map->levelPopup = levelPopup;
    map->levelPopupClassic = classicPopup;
    map->mapShop = Opener(mapObject, MapPopups::ShopPopup());
    map->lifePopup = Opener(mapObject, MapPopups::LifePopup());
    map->dailyRewards = Opener(mapObject, MapPopups::DailyRewardsPopup());
    map->luckySpin = Opener(mapObject, MapPopups::LuckySpinPopup());
    map->packagePopup = Opener(mapObject, MapPopups::PackagePopup());
    map->note = Opener(mapObject, MapPopups::NotePopup());
    map->videoTimeout = Opener(mapObject, ShopPopups::VideoTimeoutPopup());
    map->videoInfo = Opener(mapObject, MapPopups::VideoInfoPopup());
    map->videoCount = Opener(mapObject, MapPopups::VideoCountPopup());
    map->levels = Handle<GameObject>(levels);
    map->classic = Handle<GameObject>(stall);
    map->scrollContent = Handle<GameObject>(contentObject);
    map->viewport = Handle<UIScrollViewport>(viewport);
    BuildHud(canvas, map);
    // Over everything, the begin-booster overlays lie over the level popup (Help::ShowOnMap).
    HelpOverlays::BuildMapHelp(canvas);
}
