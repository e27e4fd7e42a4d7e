// ShopPopups.cpp: building the shops, the booster popups, the boosters overview and the
// video-unavailable popup.
#include "meta/ShopPopups.h"

#include <algorithm>

#include "meta/GiftPopups.h"
#include "meta/MapLayout.h"
#include "meta/MapPopups.h"
#include "meta/Package.h"
#include "meta/PlayPopups.h"
#include "meta/ShopManager.h"
#include "meta/UIBoosterPopup.h"
#include "meta/UIShopPopup.h"
#include "meta/VideoTimeout.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "play/TurnPopups.h"
#include "presentation/AnimatedButton.h"
#include "presentation/AudioManager.h"
#include "presentation/Dialogs.h"
#include "presentation/PopupOpener.h"
#include "vocabulary/Configure.h"

using namespace pv;

namespace
{

// The brown rim of the balance in the map shop's top bar; it replaces the outline that the Title
// style gives the label.
const Color kNumberOutline = Color::Rgb8(110, 50, 30);

// A null object gives a null Text, so the result of a FindChild can be passed straight in.
Text* TextOf(GameObject* o)
{
    return o ? o->GetComponent<Text>() : nullptr;
}

// Without an AudioManager the press is silent but still works.
void ClickAudio()
{
    if (AudioManager::instance) AudioManager::instance->ButtonClickAudio();
}

// A press that plays the click and calls the component's handler with an argument.
template <class Owner, class Arg>
void OnPress(AnimatedButton* button, Owner* owner, void (Owner::*click)(Arg), Arg arg)
{
    // The listener keeps a Handle rather than the raw pointer: the owner is looked up at each
    // press, and when it is gone the press neither sounds nor calls anything.
    Handle<Owner> self(owner);
    button->AddListener(
        [self, click, arg]
        {
            if (Owner* o = self.Get())
            {
                // The click comes before the handler, so it is heard even when the handler then
                // ignores the press.
                ClickAudio();
                (o->*click)(arg);
            }
        });
}

// The same for handlers without an argument; the handler's signature picks the overload.
template <class Owner> void OnPress(AnimatedButton* button, Owner* owner, void (Owner::*click)())
{
    Handle<Owner> self(owner);
    button->AddListener(
        [self, click]
        {
            if (Owner* o = self.Get())
            {
                ClickAudio();
                (o->*click)();
            }
        });
}

// A picture on a round button's face, as the map's side buttons wear their glyphs.
GameObject* GlyphDisc(GameObject* parent, const std::string& name, const std::string& glyph, Vector3 at,
                      float size, ButtonColor color)
{
    // The disc is a tenth taller than it is wide, and the glyph sits a little above its centre. A
    // size of 92 gives a disc of 92 by 101.2 with a glyph 58.88 square, raised by 4.6.
    const Vector2 disc{size, size * 1.1f};
    GameObject* o = Dialogs::Picture(parent, name, Dialogs::ButtonPicture(disc, color), at, disc);
    Dialogs::Picture(o, "Glyph", glyph, {0, size * 0.05f, 0}, {size * 0.64f, size * 0.64f});
    return o;
}

// A count of coins: the coin and the number beside it.
Text* CoinCount(GameObject* parent, const std::string& name, Vector3 at, float size, LabelStyle style)
{
    // The row is an empty parent, so the coin and the number are placed relative to it and move
    // together with the given position.
    GameObject* row = GameObject::Create(name, parent);
    row->localPosition = at;
    // Sizes follow the text size. At 44 the coin is 52.8 wide around x = -24.2 and ends at 2.2;
    // the number's box of 220 is centred on 114.4 and so begins at 4.4, just clear of the coin.
    Dialogs::Picture(row, "Coin", PlayPopups::CoinPicture(), {-size * 0.55f, 2, 0},
                     {size * 1.2f, size * 1.2f});
    // A left-aligned label's box is centred on its place: the text starts just right of the coin.
    GameObject* value = Dialogs::Label(row, "0", {size * 0.1f + 110, 0, 0}, size, style, 220);
    value->name = "Value";
    value->GetComponent<Text>()->align = TextAlign::Left;
    return value->GetComponent<Text>();
}

// ---- the shops ----------------------------------------------------------------------------------

// The five packs from top (the first row's centre) down, and the video under them.
void ShopRows(GameObject* d, UIShopPopup* labels, ShopManager* shop, float top)
{
    // The distance between row centres. A slot is 106 high, which leaves a gap of 12 between rows.
    constexpr float kRow = 118;
    for (int pack = 1; pack <= 5; ++pack)
    {
        // Pack 1 sits on top itself, and each later pack is one row lower: with top at 300 the
        // centres are 300, 182, 64, -54 and -172.
        const float y = top - kRow * static_cast<float>(pack - 1);
        const Vector2 size{560, 106};
        GameObject* row =
            Dialogs::Picture(d, "Pack" + std::to_string(pack), Dialogs::SlotPicture(size), {0, y, 0}, size);
        Dialogs::Picture(row, "Coins", ShopPopups::PackPicture(pack), {-214, 0, 0}, {96, 96});
        // The box of 200 around x = -56 starts at -156, 10 to the right of the heap's edge at
        // -166. The "0" is a placeholder until the popup's labels are filled.
        GameObject* coins = Dialogs::Label(row, "0", {-56, 14, 0}, 44, LabelStyle::Number, 200);
        coins->name = "CoinText";
        coins->GetComponent<Text>()->align = TextAlign::Left;
        // Packs count from 1 and the label arrays from 0, hence the minus one here and for the
        // cost below.
        labels->coin[static_cast<size_t>(pack - 1)] = Handle<Text>(TextOf(coins));
        GameObject* word = Dialogs::Label(row, "coins", {-56, -26, 0}, 26, LabelStyle::Body, 200);
        word->GetComponent<Text>()->align = TextAlign::Left;
        // The button covers x from 62 to 262, so it stays clear of the coin text, whose box ends
        // at 44, and inside the slot, which ends at 280.
        AnimatedButton* buy = Dialogs::Button(row, "BuyButton" + std::to_string(pack), "$0", {162, 2, 0},
                                              {200, 88}, ButtonColor::Plum);
        // The price is written on the button's own face, so the handle points to the button's
        // "Text" child and "$0" is replaced there.
        labels->cost[static_cast<size_t>(pack - 1)] =
            Handle<Text>(TextOf(buy->gameObject->FindChild("Text")));
        // The pack number is copied into the listener, so each button keeps its own after the loop
        // has moved on.
        OnPress(buy, shop, &ShopManager::BuyButtonClick, pack);
    }
    // Read once, while the shop is being built; without a Configure the reward reads "+0".
    const int videoCoins = Configure::instance ? Configure::instance->watchVideoCoin : 0;
    // One row distance below the fifth pack and 20 more, which sets the video apart from the
    // packs: -310 for a top of 300, -350 for a top of 260.
    const float y = top - kRow * 5 - 20;
    GlyphDisc(d, "Video", ShopPopups::VideoGlyph(), {-214, y, 0}, 92, ButtonColor::Orange);
    AnimatedButton* watch =
        Dialogs::Button(d, "WatchVideoButton", "Watch a video", {60, y, 0}, {380, 100}, ButtonColor::Green);
    // The caption moves left to make room for the reward at the button's right end.
    watch->gameObject->FindChild("Text")->localPosition.x = -40;
    GameObject* reward = Dialogs::Label(watch->gameObject, "+" + std::to_string(videoCoins), {150, 6, 0}, 36,
                                        LabelStyle::Number);
    reward->name = "Reward";
    OnPress(watch, shop, &ShopManager::WatchVideoForCoinButtonClick);
}

// The labels and the ShopManager are added before ShopRows runs, because the rows store their text
// handles in the first and bind their buttons to the second.
GameObject* BuildMapShop()
{
    GameObject* d = Dialogs::MakeDialog("ShopPopup", {640, 880});
    auto* labels = d->AddComponent<UIShopPopupMap>();
    auto* shop = d->AddComponent<ShopManager>();
    Dialogs::Title(d, "Shop");
    Dialogs::CloseButton(d);
    ShopRows(d, labels, shop, 300);

    // The top bar with the balance over the dimmed map's own (placed at the screen's top edge at
    // start), so the player sees the coins come in.
    GameObject* bar = GameObject::Create("TopBar", d);
    bar->localPosition = {0, 640, 0};
    constexpr Vector3 pill{-6, -54, 0};
    constexpr Vector2 pillSize{170, 66}, coinSize{66, 66};
    Dialogs::Picture(bar, "Pill", MapLayout::HudPill(), pill, pillSize);
    // The coin is centred on the pill's left end, at x = -91, so half of it stands out over the
    // edge.
    Dialogs::Picture(bar, "Coin", PlayPopups::CoinPicture(), {pill.x - pillSize.x / 2, pill.y + 2, 0},
                     coinSize);
    // The number takes the room the map's own takes, between the coin and the plus button at the
    // pill's end, and shrinks to it however many coins there are.
    const float left = pill.x - pillSize.x / 2 + coinSize.x / 2 + 4,
                right = pill.x + pillSize.x / 2 - 12 - 30;
    // With the pill's numbers left is -6 - 85 + 33 + 4 = -54 and right is -6 + 85 - 12 - 30 = 37,
    // so the box is 91 wide and centred on x = -8.5.
    GameObject* balance =
        Dialogs::Label(bar, "0", {(left + right) / 2, pill.y, 0}, 34, LabelStyle::Title, right - left);
    balance->name = "CoinText";
    balance->GetComponent<Text>()->outlineColor = kNumberOutline;
    balance->GetComponent<Text>()->bestFit = true;
    labels->coinText = Handle<Text>(TextOf(balance));
    labels->topBar = Handle<GameObject>(bar);
    return d;
}

// The play scene's shop has no top bar. Its balance is a line inside the dialog, above the first
// pack, which is why the dialog is 100 higher than the map's and its rows start at 260 instead of
// 300.
GameObject* BuildPlayShop()
{
    GameObject* d = Dialogs::MakeDialog("ShopPopupPlay", {640, 980});
    auto* labels = d->AddComponent<UIShopPopupPlay>();
    auto* shop = d->AddComponent<ShopManager>();
    // Both shops carry the same ShopManager; this flag tells them apart, and the map's builder
    // leaves it false.
    shop->onPlayShop = true;
    Dialogs::Title(d, "Shop");
    Dialogs::CloseButton(d);
    labels->coinText = Handle<Text>(CoinCount(d, "Balance", {-20, 356, 0}, 44, LabelStyle::Number));
    ShopRows(d, labels, shop, 260);
    return d;
}

// ---- booster purchase ---------------------------------------------------------------------------

std::string Description(BOOSTER_TYPE type)
{
    // One line for each of the eight boosters; a type without a case gets an empty text.
    switch (type)
    {
        case BOOSTER_TYPE::SINGLE_BREAKER:
            return "Clears any one piece you tap";
        case BOOSTER_TYPE::COLUMN_BREAKER:
            return "Clears the whole column of the piece you tap";
        case BOOSTER_TYPE::ROW_BREAKER:
            return "Clears the whole row of the piece you tap";
        case BOOSTER_TYPE::RAINBOW_BREAKER:
            return "Clears every piece of the colour you tap";
        case BOOSTER_TYPE::OVEN_BREAKER:
            return "Swaps any two pieces of the board";
        case BOOSTER_TYPE::BEGIN_FIVE_MOVES:
            return "Five more moves from the start";
        case BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER:
            return "A rainbow piece on the board from the start";
        case BOOSTER_TYPE::BEGIN_BOMB_BREAKER:
            return "A bomb on the board from the start";
        default:
            return {};
    }
}

// A package: how many on top, its price in coins below.
AnimatedButton* PackageButton(GameObject* d, int package, Vector3 at, Handle<Text>& cost)
{
    // The amount on the face is read from the configuration while the popup is built, so a later
    // change there does not reach a popup already built.
    AnimatedButton* b = Dialogs::Button(d, "BuyButton" + std::to_string(package),
                                        "x" + std::to_string(UIBoosterPopup::Amount(package)), at, {230, 170},
                                        ButtonColor::Plum);
    GameObject* o = b->gameObject;
    // The amount moves into the upper half of the button, leaving the lower half to the price.
    o->FindChild("Text")->localPosition.y = 40;
    GameObject* price = GameObject::Create("Price", o);
    price->localPosition = {0, -24, 0};
    // The coin ends at x = -15, 3 short of where the price text begins.
    Dialogs::Picture(price, "Coin", PlayPopups::CoinPicture(), {-40, 2, 0}, {50, 50});
    GameObject* value = Dialogs::Label(price, "0", {48, 0, 0}, 40, LabelStyle::Button, 120); // from x = -12
    value->name = "Cost";
    value->GetComponent<Text>()->align = TextAlign::Left;
    // Handed back through the reference parameter: UIBoosterPopup::Start writes the real price
    // over the "0" through this handle.
    cost = Handle<Text>(TextOf(value));
    return b;
}

// Builds the purchase popup of one booster. The type decides the name, picture, text and prices,
// and shopPath decides which shop opens when the coins run short.
GameObject* BuildBoosterPopup(BOOSTER_TYPE type, const std::string& shopPath)
{
    const std::string path = UIBoosterPopup::TemplateOf(type);
    // The dialog is named after the last part of the template path. A path without a slash is used
    // whole, since npos + 1 wraps round to 0. UIBoosterPopup later looks for its open copy through
    // the same path.
    GameObject* d = Dialogs::MakeDialog(path.substr(path.rfind('/') + 1), {580, 700});
    auto* popup = d->AddComponent<UIBoosterPopup>();
    // The prices, the purchase and the search for the popup's own copy all go by this field, so it
    // has to match the type the template is registered under.
    popup->booster = type;
    Dialogs::Title(d, ShopPopups::BoosterName(type));
    OnPress(Dialogs::CloseButton(d), popup, &UIBoosterPopup::CloseButtonClick);
    GameObject* slot =
        Dialogs::ImageSlot(d, "Booster", ShopPopups::BoosterPicture(type), {0, 168, 0}, {190, 190});
    slot->FindChild("Picture")->GetComponent<Image>()->size = {150, 150};
    // The moves picture gets its "+5" as a label; as a child of the picture it stays in place on
    // it.
    if (type == BOOSTER_TYPE::BEGIN_FIVE_MOVES)
        Dialogs::Label(slot->FindChild("Picture"), "+5", {0, 2, 0}, 56, LabelStyle::Title)
            ->GetComponent<Text>()
            ->outlineColor = Color::Rgb8(79, 29, 85);
    Dialogs::Label(d, Description(type), {0, 30, 0}, 30, LabelStyle::Body, 480)->name = "Description";
    // Bound directly instead of through OnPress, so there is no button click here; a purchase that
    // goes through sounds the coins instead.
    PackageButton(d, 1, {-130, -136, 0}, popup->cost1)
        ->AddListener(
            [self = Handle<UIBoosterPopup>(popup)]
            {
                if (UIBoosterPopup* p = self.Get()) p->BuyButtonClick(1);
            });
    PackageButton(d, 2, {130, -136, 0}, popup->cost2)
        ->AddListener(
            [self = Handle<UIBoosterPopup>(popup)]
            {
                if (UIBoosterPopup* p = self.Get()) p->BuyButtonClick(2);
            });
    Dialogs::Label(d, "The bigger box is the better deal", {0, -262, 0}, 26, LabelStyle::Body, 480)->name =
        "Note";
    // The opener sits on the popup itself, and BuyButtonClick uses it when the balance is below
    // the price.
    auto* shop = d->AddComponent<PopupOpener>();
    shop->popupPrefab = shopPath;
    popup->shop = Handle<PopupOpener>(shop);
    return d;
}

// ---- the boosters overview ----------------------------------------------------------------------

GameObject* BuildPackage()
{
    GameObject* d = Dialogs::MakeDialog("PackagePopup", {620, 780});
    auto* package = d->AddComponent<Package>();
    Dialogs::Title(d, "Boosters");
    Dialogs::CloseButton(d);
    Dialogs::Label(d, "Your boosters", {0, 290, 0}, 32, LabelStyle::Heading)->name = "Heading";
    for (size_t k = 0; k < 8; ++k)
    {
        // Two rows of four. The integer division k / 4 gives the row and k % 4 the column: k = 5
        // is column 1 of row 1, at x = -68, y = -80.
        const float x = -204 + 136 * static_cast<float>(k % 4), y = 150 - 230 * static_cast<float>(k / 4);
        // The slots follow Package::kOrder, and the same k indexes the amount handles, so picture
        // and count stay paired. Object names count from 1.
        GameObject* slot =
            Dialogs::ImageSlot(d, "Booster" + std::to_string(k + 1),
                               ShopPopups::BoosterPicture(Package::kOrder[k]), {x, y, 0}, {120, 120});
        slot->FindChild("Picture")->GetComponent<Image>()->size = {96, 96};
        if (Package::kOrder[k] == BOOSTER_TYPE::BEGIN_FIVE_MOVES)
            Dialogs::Label(slot->FindChild("Picture"), "+5", {0, 2, 0}, 34, LabelStyle::Title)
                ->GetComponent<Text>()
                ->outlineColor = Color::Rgb8(79, 29, 85);
        // Placed 86 below the slot's centre, which is 26 under its lower edge; "x0" stands until a
        // count is written through the handle.
        GameObject* amount = Dialogs::Label(slot, "x0", {0, -86, 0}, 36, LabelStyle::Number);
        amount->name = "Amount";
        package->amount[k] = Handle<Text>(TextOf(amount));
    }
    Dialogs::Label(d, "Begin boosters are chosen on a level's popup", {0, -270, 0}, 26, LabelStyle::Body, 520)
        ->name = "Note";
    return d;
}

// ---- no video -----------------------------------------------------------------------------------

GameObject* BuildVideoTimeout()
{
    // Shown when no video can be played: it names the reward still to be had and offers another
    // try.
    GameObject* d = Dialogs::MakeDialog("VideoTimeoutPopup", {560, 620});
    auto* popup = d->AddComponent<VideoTimeout>();
    Dialogs::Title(d, "No video");
    Dialogs::CloseButton(d);
    GlyphDisc(d, "Video", ShopPopups::VideoGlyph(), {0, 140, 0}, 140, ButtonColor::Orange);
    // The figure becomes part of the message while the popup is built; without a Configure it is
    // 0.
    const int coins = Configure::instance ? Configure::instance->watchVideoCoin : 0;
    GameObject* message = Dialogs::Label(
        d, "No video is ready right now.\nTry again in a moment for " + std::to_string(coins) + " coins!",
        {0, -24, 0}, 30, LabelStyle::Body, 480);
    message->name = "Message";
    popup->message = Handle<Text>(TextOf(message));
    OnPress(Dialogs::Button(d, "WatchVideoButton", "Try again", {0, -186, 0}, {300, 110}, ButtonColor::Green),
            popup, &VideoTimeout::WatchVideoForCoinButtonClick);
    auto* unavailable = d->AddComponent<PopupOpener>();
    // The opener points at this very template, so it opens another copy of the same popup.
    unavailable->popupPrefab = ShopPopups::VideoTimeoutPopup();
    popup->videoTimeout = Handle<PopupOpener>(unavailable);
    return d;
}

} // namespace

std::string ShopPopups::PackPicture(int pack)
{
    // Two coins, a stack, two stacks, a sack, a chest: the daily gifts' heaps.
    const int gifts[] = {2, 3, 4, 6, 7};
    // Numbers outside 1 to 5 are pulled to the nearest pack, which keeps the index inside the
    // array: pack 0 shows gift 2, pack 4 gift 6, and pack 9 gift 7.
    return GiftPopups::DayGiftPicture(gifts[std::clamp(pack, 1, 5) - 1]);
}

// The five in-play boosters share their pictures with the daily gifts, while the begin boosters
// use the map's picture or those of the pieces. A type without a case gives an empty path.
std::string ShopPopups::BoosterPicture(BOOSTER_TYPE type)
{
    switch (type)
    {
        case BOOSTER_TYPE::SINGLE_BREAKER:
            return GiftPopups::SingleBreakerPicture();
        case BOOSTER_TYPE::COLUMN_BREAKER:
            return GiftPopups::ColumnBreakerPicture();
        case BOOSTER_TYPE::ROW_BREAKER:
            return GiftPopups::RowBreakerPicture();
        case BOOSTER_TYPE::RAINBOW_BREAKER:
            return GiftPopups::RainbowBreakerPicture();
        case BOOSTER_TYPE::OVEN_BREAKER:
            return GiftPopups::OvenBreakerPicture();
        case BOOSTER_TYPE::BEGIN_FIVE_MOVES:
            return MapLayout::FiveMovesPicture();
        case BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER:
            return Configure::CookieRainbow();
        case BOOSTER_TYPE::BEGIN_BOMB_BREAKER:
            return Configure::GenericBombBreaker();
        default:
            return {};
    }
}

// The name serves as a popup's title only. The in-play and the begin rainbow are both called
// "Rainbow", so it cannot be used to tell types apart.
std::string ShopPopups::BoosterName(BOOSTER_TYPE type)
{
    switch (type)
    {
        case BOOSTER_TYPE::SINGLE_BREAKER:
            return "Mallet";
        case BOOSTER_TYPE::COLUMN_BREAKER:
            return "Column";
        case BOOSTER_TYPE::ROW_BREAKER:
            return "Row";
        case BOOSTER_TYPE::RAINBOW_BREAKER:
            return "Rainbow";
        case BOOSTER_TYPE::OVEN_BREAKER:
            return "Oven";
        case BOOSTER_TYPE::BEGIN_FIVE_MOVES:
            return "Five Moves";
        case BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER:
            return "Rainbow";
        case BOOSTER_TYPE::BEGIN_BOMB_BREAKER:
            return "Bomb";
        default:
            return {};
    }
}

void ShopPopups::Register()
{
    // Kept for the whole run, so a second call returns without registering anything again.
    static bool done = false;
    if (done) return;
    done = true;
    // What is registered is the building function, not a finished dialog.
    Templates::Register(MapPopups::ShopPopup(), BuildMapShop);
    Templates::Register(ShopPopupPlay(), BuildPlayShop);
    Templates::Register(MapPopups::PackagePopup(), BuildPackage);
    Templates::Register(VideoTimeoutPopup(), BuildVideoTimeout);
    // Relies on the enum numbering the boosters 1 to 8 without a gap; a new booster needs this
    // bound and the switches above extended.
    for (int t = 1; t <= 8; ++t)
    {
        const auto type = static_cast<BOOSTER_TYPE>(t);
        // Types 6 to 8 are the begin boosters, bought on the map, and lead to the map's shop; 1 to
        // 5 are bought during play and lead to the play scene's.
        const std::string shop = t >= 6 ? MapPopups::ShopPopup() : ShopPopupPlay();
        // Type and path are captured by value, because the builder is kept after this turn of the
        // loop has ended.
        Templates::Register(UIBoosterPopup::TemplateOf(type),
                            [type, shop] { return BuildBoosterPopup(type, shop); });
    }
}
