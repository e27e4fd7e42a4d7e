// The coin shop over the house store: a pack bought, cancelled or declined (what is paid and what
// is logged), a store that is not there or a product it does not sell, a purchase answered after
// the shop closed, the one-second guard against a second tap; the shop's video, which pays only
// when watched to the end and fails plainly when the game has no adverts; the log-in coins.
#include <gtest/gtest.h>

#include <algorithm>

#include "meta/MapScene.h"
#include "meta/ShopManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/World.h"
#include "progress/GameData.h"
#include "services/AdmobManager.h"
#include "services/HouseStore.h"
#include "support/MapWorld.h"
#include "support/Taps.h"
#include "vocabulary/Configure.h"

using namespace pv;

namespace
{

constexpr const char* kShop = "ShopPopup(Clone)";
constexpr const char* kSheet = "HouseStoreSheet(Clone)";

class Shop : public ::testing::Test
{
  protected:
    MapWorld w;
    HouseStore* store = nullptr;

    // The map with 40 coins, the shop open over it, the store answering as told.
    void Open(HouseStoreSettings::Answer answer)
    {
        HouseStoreSettings settings;
        settings.answer = answer;
        settings.answerSeconds = 0.5f;
        auto made = std::make_unique<HouseStore>(settings);
        store = made.get();
        Services::Install(std::move(made));
        GameData::instance->playerCoin = 40;
        w.EnterMap();
        w.Press("CoinButton");
    }
    void TearDown() override { Services::Install(MakeHouseStore()); }

    int Coins() const { return GameData::instance->playerCoin; }
    std::string MapCoins() const { return w.Map().coinText->text; }
    std::string ShopCoins() const
    {
        return GameObject::Find(kShop)->FindChild("TopBar/CoinText")->GetComponent<Text>()->text;
    }
    bool Logged(const std::string& line) const
    {
        const auto& lines = w.engine.log.Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

} // namespace

TEST_F(Shop, APackBoughtCancelledOrDeclinedPaysOnlyWhenBought)
{
    struct Case
    {
        HouseStoreSettings::Answer answer;
        int coins;
        const char* logged;
    } cases[] = {
        {HouseStoreSettings::Answer::Succeed, 40 + 250, "Buy PRODUCT_2"},
        {HouseStoreSettings::Answer::Cancel, 40,
         "OnPurchaseFailed: FAIL. Product: 'product_2', PurchaseFailureReason: UserCancelled"},
        {HouseStoreSettings::Answer::Fail, 40,
         "OnPurchaseFailed: FAIL. Product: 'product_2', PurchaseFailureReason: the payment was declined"},
    };
    auto* audio = static_cast<RecordingAudio*>(w.engine.audio.get());
    for (const Case& c : cases)
    {
        w.engine.log.Clear();
        audio->played.clear();
        Open(c.answer);
        EXPECT_TRUE(Logged("OnInitialized: PASS"));
        EXPECT_EQ(ShopCoins(), "40");
        EXPECT_EQ(GameObject::Find(kShop)->FindChild("Pack2/BuyButton2/Text")->GetComponent<Text>()->text,
                  "$1.99");
        TapIn(w.engine, kShop, "Pack2/BuyButton2");
        EXPECT_TRUE(Logged("Purchasing product asychronously: 'product_2'"));
        ASSERT_NE(GameObject::Find(kSheet), nullptr);
        StepSeconds(w.engine, 2.5);
        EXPECT_TRUE(Logged(c.logged)) << c.logged;
        EXPECT_EQ(Coins(), c.coins) << c.logged;
        EXPECT_EQ(MapCoins(), std::to_string(c.coins)) << c.logged;
        EXPECT_EQ(ShopCoins(), std::to_string(c.coins)) << c.logged;
        EXPECT_EQ(audio->CountOf("Sounds/coinAdd"), c.coins > 40 ? 1 : 0) << c.logged;
    }
}

TEST_F(Shop, AStoreThatIsNotThereOrAProductItDoesNotSellIsOnlyLogged)
{
    Services::Install(std::unique_ptr<InAppStore>()); // the null store
    GameData::instance->playerCoin = 40;
    w.EnterMap();
    w.Press("CoinButton");
    EXPECT_TRUE(Logged("OnInitializeFailed InitializationFailureReason:PurchasingUnavailable"));
    TapIn(w.engine, kShop, "Pack1/BuyButton1");
    EXPECT_TRUE(Logged("BuyProductID FAIL. Not initialized."));

    Services::Install(MakeHouseStore());
    ShopManager::instance->InitializePurchasing();
    w.Step();
    ShopManager::BuyProductID("product_9");
    EXPECT_TRUE(
        Logged("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
               "purchase"));
    EXPECT_EQ(GameObject::Find(kSheet), nullptr);

    // An answer for a product the game does not know pays nothing and still completes.
    EXPECT_TRUE(ShopManager::ProcessPurchase("product_10"));
    EXPECT_TRUE(Logged("Buy FAIL"));
    EXPECT_EQ(Coins(), 40);
}

TEST_F(Shop, APurchaseAnsweredAfterTheShopClosedStillPays)
{
    Open(HouseStoreSettings::Answer::Ask);
    TapIn(w.engine, kShop, "Pack1/BuyButton1");
    StepSeconds(w.engine, 0.5);
    w.CloseDialog(kShop);
    EXPECT_EQ(ShopManager::instance, nullptr);
    TapIn(w.engine, kSheet, "StoreBuyButton");
    EXPECT_EQ(Coins(), 140);
    EXPECT_EQ(MapCoins(), "140");
}

TEST_F(Shop, TwoTapsWithinASecondStartOnePurchase)
{
    Open(HouseStoreSettings::Answer::Ask);
    ShopManager& shop = *ShopManager::instance;
    shop.BuyButtonClick(1);
    w.Step(30);
    shop.BuyButtonClick(1);
    shop.BuyButtonClick(3);
    int started = 0;
    for (const std::string& line : w.engine.log.Lines()) started += line.rfind("Purchasing product", 0) == 0;
    EXPECT_EQ(started, 1);
    TapIn(w.engine, kSheet, "StoreCancelButton");
    w.Step(40); // a second after the first tap
    shop.BuyButtonClick(3);
    EXPECT_TRUE(Logged("Purchasing product asychronously: 'product_3'"));
    shop.BuyButtonClick(0); // not a pack: nothing, and no guard taken
    shop.BuyButtonClick(6);
}

TEST_F(Shop, TheShopsVideoPaysOnlyWhenWatchedToTheEndAndHasNoDailyLimit)
{
    Open(HouseStoreSettings::Answer::Ask);
    const int paid = Configure::instance->watchVideoCoin;
    w.Map().setVideo_Count(MapScene::kVideosADay); // the map's limit is not the shop's
    for (const bool toTheEnd : {true, false})
    {
        StepSeconds(w.engine, 1.2); // the next video has loaded
        const int before = Coins();
        TapIn(w.engine, kShop, "WatchVideoButton");
        FinishVideo(w.engine, toTheEnd);
        EXPECT_EQ(Coins(), before + (toTheEnd ? paid : 0));
        EXPECT_TRUE(Logged("WatchedVideoSuccess" + std::to_string(paid)));
        EXPECT_EQ(Logged("WatchedVideoFailed"), !toTheEnd);
    }
    EXPECT_EQ(ShopCoins(), std::to_string(Coins()));
    EXPECT_EQ(w.Map().getVideo_Count(), MapScene::kVideosADay);
}

TEST_F(Shop, WithoutAdvertsTheVideoFailsAtOnce)
{
    Open(HouseStoreSettings::Answer::Ask);
    Destroy(AdmobManager::instance->gameObject);
    w.Step();
    ASSERT_EQ(AdmobManager::instance, nullptr);
    TapIn(w.engine, kShop, "WatchVideoButton");
    EXPECT_TRUE(Logged("no advert manager: there is no video to watch"));
    EXPECT_TRUE(Logged("WatchedVideoFailed"));
    EXPECT_EQ(Coins(), 40);
}

TEST_F(Shop, TheFirstLogInPaysItsCoins)
{
    Open(HouseStoreSettings::Answer::Ask);
    ShopManager::instance->FbLoginPlusCoin();
    EXPECT_EQ(Coins(), 40 + Configure::instance->FBLoginCoin);
    EXPECT_EQ(MapCoins(), std::to_string(Coins()));
}
