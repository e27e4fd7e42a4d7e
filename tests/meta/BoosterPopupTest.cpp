// Buying boosters for coins: each type's two package prices; a begin booster bought from the level
// popup is chosen there at once; too few coins open the shop and charge nothing; an in-play
// booster bought is armed on the bar, and its popup gives the board back when it is closed or has
// sold; one purchase for two quick
// taps; and the boosters overview's stocks.
#include <gtest/gtest.h>

#include "board/Board.h"
#include "level/LevelLoader.h"
#include "meta/MapPopups.h"
#include "meta/MapScene.h"
#include "meta/ShopPopups.h"
#include "meta/UIBoosterPopup.h"
#include "meta/UILevelPopup.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "play/Booster.h"
#include "play/TurnPopups.h"
#include "presentation/AnimatedButton.h"
#include "presentation/PopupOpener.h"
#include "progress/GameData.h"
#include "support/LevelText.h"
#include "support/MapWorld.h"
#include "support/Taps.h"
#include "vocabulary/Configure.h"

using namespace pv;

namespace
{

// Dialogs on screen are found by this name, so it is computed from the template instead of being
// spelled out in each test.
std::string CopyOf(BOOSTER_TYPE type)
{
    return MapPopups::CopyName(UIBoosterPopup::TemplateOf(type));
}

// The path must lead to an object that carries a Text, because neither lookup is checked before
// use.
std::string TextAt(GameObject* dialog, const char* path)
{
    return dialog->FindChild(path)->GetComponent<Text>()->text;
}

} // namespace

TEST(BoosterPopup, ShowsEachBoostersTwoPackagesAndTheirPrices)
{
    MapWorld w;
    w.EnterMap();
    const Configure& c = *Configure::instance;
    const struct
    {
        BOOSTER_TYPE type;
        int cost1, cost2;
    } cases[] = {
        {BOOSTER_TYPE::SINGLE_BREAKER, c.singleBreakerCost1, c.singleBreakerCost2},
        {BOOSTER_TYPE::COLUMN_BREAKER, c.columnBreakerCost1, c.columnBreakerCost2},
        {BOOSTER_TYPE::ROW_BREAKER, c.rowBreakerCost1, c.rowBreakerCost2},
        {BOOSTER_TYPE::RAINBOW_BREAKER, c.rainbowBreakerCost1, c.rainbowBreakerCost2},
        {BOOSTER_TYPE::OVEN_BREAKER, c.ovenBreakerCost1, c.ovenBreakerCost2},
        {BOOSTER_TYPE::BEGIN_FIVE_MOVES, c.beginFiveMovesCost1, c.beginFiveMovesCost2},
        {BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER, c.beginRainbowCost1, c.beginRainbowCost2},
        {BOOSTER_TYPE::BEGIN_BOMB_BREAKER, c.beginBombBreakerCost1, c.beginBombBreakerCost2},
    };
    // Nothing closes a dialog before the next one opens, so the texts are read through the
    // returned object and not through a search by name.
    for (const auto& k : cases)
    {
        GameObject* d = OpenDialog(w.engine, UIBoosterPopup::TemplateOf(k.type));
        EXPECT_EQ(d->name, CopyOf(k.type));
        EXPECT_EQ(TextAt(d, "BuyButton1/Price/Cost"), std::to_string(k.cost1)) << d->name;
        EXPECT_EQ(TextAt(d, "BuyButton2/Price/Cost"), std::to_string(k.cost2)) << d->name;
        EXPECT_EQ(TextAt(d, "BuyButton1/Text"), "x" + std::to_string(c.package1Amount));
        EXPECT_EQ(TextAt(d, "BuyButton2/Text"), "x" + std::to_string(c.package2Amount));
        // Without this check a price that was never set would pass, since the label "0" would
        // match a cost of 0.
        EXPECT_NE(k.cost1, 0);
    }
}

TEST(BoosterPopup, ABeginBoosterBoughtFromTheLevelPopupIsChosenThere)
{
    MapWorld w;
    GameData::instance->playerCoin = 100;
    w.EnterMap();
    ASSERT_TRUE(w.Load(LevelText(5, 5).Build()));
    w.Loader().level = 21; // the rainbow is offered from level 20
    GameObject* level = w.Map().levelPopup->OpenPopup();
    w.Step(30);
    UILevelPopup& popup = *level->GetComponent<UILevelPopup>();
    // Slot 1 is the rainbow's. With none in stock, pressing the slot opens the purchase popup
    // instead of choosing the booster.
    w.Tap(popup.slots[1].booster->Parent(), 40);
    const std::string sells = CopyOf(BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER);
    ASSERT_NE(MapWorld::Dialog(sells), nullptr);

    // The sale is checked right after this tap, while the popup's disappearance is expected only
    // after the 40 frames stepped further down.
    TapIn(w.engine, sells, "BuyButton1");
    const int cost = Configure::instance->beginRainbowCost1, amount = Configure::instance->package1Amount;
    EXPECT_EQ(GameData::instance->playerCoin, 100 - cost);
    EXPECT_EQ(GameData::instance->beginRainbow, amount);
    EXPECT_EQ(w.Map().coinText->text, std::to_string(100 - cost));
    // This flag on Configure says the booster is chosen for the coming level. The field of the
    // same name on GameData, checked above, is the number owned.
    EXPECT_TRUE(Configure::instance->beginRainbow) << "chosen for the level";
    EXPECT_EQ(popup.slots[1].count->text, std::to_string(amount));
    // A slot with stock no longer shows its add mark, and the tick takes over because the booster
    // is now chosen.
    EXPECT_FALSE(popup.slots[1].add->activeSelf());
    EXPECT_TRUE(popup.slots[1].tick->activeSelf());
    w.Step(40);
    EXPECT_EQ(MapWorld::Dialog(sells), nullptr);
    EXPECT_NE(MapWorld::Dialog(level->name), nullptr) << "the level popup stays";
}

TEST(BoosterPopup, TooFewCoinsOpenTheShopAndChargeNothing)
{
    MapWorld w;
    // Amount and price are fixed here so the shortfall does not depend on the configured defaults:
    // the package costs 40 and the player has 35, which is 5 too few.
    Configure::instance->package2Amount = 3;
    Configure::instance->beginBombBreakerCost2 = 40;
    GameData::instance->playerCoin = 35;
    w.EnterMap();
    const std::string sells = CopyOf(BOOSTER_TYPE::BEGIN_BOMB_BREAKER);
    OpenDialog(w.engine, UIBoosterPopup::TemplateOf(BOOSTER_TYPE::BEGIN_BOMB_BREAKER));
    TapIn(w.engine, sells, "BuyButton2", 40);
    EXPECT_EQ(GameData::instance->playerCoin, 35);
    EXPECT_EQ(GameData::instance->beginBombBreaker, 0);
    EXPECT_NE(MapWorld::Dialog(MapPopups::CopyName(MapPopups::ShopPopup())), nullptr);
    // The selling popup stays open beneath the shop, so the player can go on with the purchase
    // after getting coins.
    EXPECT_NE(MapWorld::Dialog(sells), nullptr);
}

TEST(BoosterPopup, AnInPlayBoostersPopupGivesTheBoardBackWhenItSellsOrCloses)
{
    TestWorld w;
    ASSERT_TRUE(w.Load(LevelText(5, 5).Build()));
    Board& b = w.Build();
    const std::string sells = CopyOf(BOOSTER_TYPE::ROW_BREAKER);

    // Short of coins: the play scene's shop.
    GameData::instance->playerCoin = 10;
    // The dialog is opened directly, so the test itself puts the board into the state it has while
    // a popup is up. Without this the later return to WAITING_USER_SWAP would prove nothing.
    b.state = GAME_STATE::OPENING_POPUP;
    OpenDialog(w.engine, TurnPopups::BoosterPopup(BOOSTER_TYPE::ROW_BREAKER));
    TapIn(w.engine, sells, "BuyButton1", 40);
    EXPECT_NE(MapWorld::Dialog(MapPopups::CopyName(ShopPopups::ShopPopupPlay())), nullptr);
    // A purchase that fails leaves the selling popup open, so the board has to stay blocked.
    EXPECT_EQ(b.state, GAME_STATE::OPENING_POPUP);
    MapWorld::Dialog(MapPopups::CopyName(ShopPopups::ShopPopupPlay()))
        ->FindChild("Close")
        ->GetComponent<AnimatedButton>()
        ->InvokeOnClickAction();
    w.Step(40);

    // The selling popup was never closed, so the same dialog is tapped again, now with enough
    // coins for its second package.
    GameData::instance->playerCoin = 100;
    TapIn(w.engine, sells, "BuyButton2", 40);
    EXPECT_EQ(GameData::instance->rowBreaker, Configure::instance->package2Amount);
    EXPECT_EQ(GameData::instance->playerCoin, 100 - Configure::instance->rowBreakerCost2);
    EXPECT_EQ(b.state, GAME_STATE::WAITING_USER_SWAP);
    EXPECT_EQ(MapWorld::Dialog(sells), nullptr);
    // Buying does three things together: it adds the stock, releases the board and arms the
    // booster, so the player needs no second press on the bar.
    EXPECT_EQ(b.booster, BOOSTER_TYPE::ROW_BREAKER) << "armed for the next piece pressed";
    EXPECT_EQ(Booster::instance->rowAmount->text, std::to_string(Configure::instance->package2Amount));
    // Disarms the row breaker so that the next part does not start with a booster still armed.
    Booster::instance->CancelBooster(BOOSTER_TYPE::ROW_BREAKER);

    // The second way out of the popup: closing it without a purchase must release the board as
    // well.
    b.state = GAME_STATE::OPENING_POPUP;
    OpenDialog(w.engine, TurnPopups::BoosterPopup(BOOSTER_TYPE::OVEN_BREAKER));
    TapIn(w.engine, CopyOf(BOOSTER_TYPE::OVEN_BREAKER), "Close", 40);
    EXPECT_EQ(b.state, GAME_STATE::WAITING_USER_SWAP);
    EXPECT_EQ(MapWorld::Dialog(CopyOf(BOOSTER_TYPE::OVEN_BREAKER)), nullptr);
}

TEST(BoosterPopup, TwoQuickTapsBuyOnce)
{
    MapWorld w;
    GameData::instance->playerCoin = 500;
    w.EnterMap();
    auto& popup = *OpenDialog(w.engine, UIBoosterPopup::TemplateOf(BOOSTER_TYPE::SINGLE_BREAKER))
                       ->GetComponent<UIBoosterPopup>();
    // Both calls go straight to the handler with no frame between them, so the popup cannot have
    // finished closing when the second arrives. The handler itself has to refuse it, and just one
    // price and one package are booked.
    popup.BuyButtonClick(1);
    popup.BuyButtonClick(1);
    EXPECT_EQ(GameData::instance->playerCoin, 500 - Configure::instance->singleBreakerCost1);
    EXPECT_EQ(GameData::instance->singleBreaker, Configure::instance->package1Amount);
}

TEST(Package, ShowsTheStockOfEveryBooster)
{
    MapWorld w;
    GameData& d = *GameData::instance;
    // Each stock gets a different number, equal to the place of its row in the overview, so two
    // rows showing each other's booster would be noticed. The row breaker comes second and the
    // column breaker third.
    d.singleBreaker = 1, d.rowBreaker = 2, d.columnBreaker = 3, d.rainbowBreaker = 4, d.ovenBreaker = 5;
    d.beginFiveMoves = 6, d.beginRainbow = 7, d.beginBombBreaker = 8;
    w.EnterMap();
    w.Press("PackageButton");
    GameObject* overview = MapWorld::Dialog("PackagePopup(Clone)");
    ASSERT_NE(overview, nullptr);
    // Row k must read "x" followed by k, for example "x7" at Booster7 for the begin rainbow.
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(TextAt(overview, ("Booster" + std::to_string(k) + "/Amount").c_str()),
                  "x" + std::to_string(k));
}
