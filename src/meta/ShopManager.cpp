// ShopManager.cpp: buying coin packs through the store, the shop's video and the coin labels.
#include "meta/ShopManager.h"

#include <vector>

#include "meta/MapScene.h"
#include "meta/TapGuard.h"
#include "meta/UILosePopup.h"
#include "meta/UIShopPopup.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "presentation/AudioManager.h"
#include "progress/GameData.h"
#include "services/AdmobManager.h"
#include "services/Services.h"
#include "vocabulary/Configure.h"

using namespace pv;

// Null while no shop exists. The static methods that add coins and refresh labels therefore work
// without it.
ShopManager* ShopManager::instance = nullptr;

namespace
{

// Packs are numbered from 1, so pack 1 is ids[0] and pack 5 is ids[4]. Returning a pointer lets 0
// or 6 give null instead of reading outside the array.
const std::string* Product(int n)
{
    const std::string* ids[] = {&ShopManager::PRODUCT_1, &ShopManager::PRODUCT_2, &ShopManager::PRODUCT_3,
                                &ShopManager::PRODUCT_4, &ShopManager::PRODUCT_5};
    return n >= 1 && n <= 5 ? ids[n - 1] : nullptr;
}

// Why a purchase did not go through, as the failure's log line names it.
std::string ReasonOf(const PurchaseResult& r)
{
    if (r.outcome == PurchaseOutcome::Cancelled) return "UserCancelled";
    return r.message.empty() ? "Unknown" : r.message;
}

} // namespace

void ShopManager::Awake()
{
    // The first manager keeps the place; a second one alive at the same time does not replace it.
    if (!instance) instance = this;
}

void ShopManager::OnDestroy()
{
    // Compares first, so destroying a second manager does not unregister the one in use.
    if (instance == this) instance = nullptr;
}

void ShopManager::Start()
{
    if (!IsInitialized()) InitializePurchasing();
}

// ---- coin packs -------------------------------------------------------------------------------

void ShopManager::BuyButtonClick(int product)
{
    const std::string* id = Product(product);
    // An unknown pack number leaves before AcceptTap and so does not touch the tap state. That
    // state is shared with the video button.
    if (!id || !AcceptTap(*this, clicking)) return;
    BuyProductID(*id);
}

// These five forms without arguments add nothing of their own; the checks are in BuyButtonClick.
void ShopManager::BuyProduct1()
{
    BuyButtonClick(1);
}
void ShopManager::BuyProduct2()
{
    BuyButtonClick(2);
}
void ShopManager::BuyProduct3()
{
    BuyButtonClick(3);
}
void ShopManager::BuyProduct4()
{
    BuyButtonClick(4);
}
void ShopManager::BuyProduct5()
{
    BuyButtonClick(5);
}

// Asks the store service each time instead of keeping a flag here, so a newly opened shop sees a
// store that an earlier one set up.
bool ShopManager::IsInitialized()
{
    return Services::Store().IsInitialized();
}

void ShopManager::InitializePurchasing()
{
    if (IsInitialized()) return;
    const std::vector<std::string> products{PRODUCT_1, PRODUCT_2, PRODUCT_3, PRODUCT_4, PRODUCT_5};
    // An empty failure string means success. The callback captures nothing and calls static
    // methods, so the answer may arrive after this shop has closed.
    Services::Store().Initialize(products,
                                 [](const std::string& failure)
                                 {
                                     if (failure.empty())
                                         OnInitialized();
                                     else
                                         OnInitializeFailed(failure);
                                 });
}

// Readiness is checked before availability, and either failure ends in a log line with no purchase
// started.
void ShopManager::BuyProductID(const std::string& productId)
{
    InAppStore& store = Services::Store();
    if (!store.IsInitialized())
    {
        Log::Write("BuyProductID FAIL. Not initialized.");
        return;
    }
    if (!store.IsAvailable(productId))
    {
        Log::Write("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
                   "purchase");
        return;
    }
    Log::Write("Purchasing product asychronously: '" + productId + "'");
    // No handle to the shop is needed: a purchase that completes after the popup has closed still
    // adds its coins, through the static ProcessPurchase.
    store.BuyProductID(productId,
                       [](const PurchaseResult& r)
                       {
                           if (r.outcome == PurchaseOutcome::Purchased)
                               ProcessPurchase(r.productId);
                           else
                               OnPurchaseFailed(r.productId, ReasonOf(r));
                       });
}

void ShopManager::OnInitialized()
{
    Log::Write("OnInitialized: PASS");
}

void ShopManager::OnInitializeFailed(const std::string& reason)
{
    Log::Write("OnInitializeFailed InitializationFailureReason:" + reason);
}

// Finds the pack by comparing ids, so the third id pays ProductCoin(3). An unknown id is logged
// and adds no coins; the result is true in both cases, and the callback in BuyProductID ignores
// it.
bool ShopManager::ProcessPurchase(const std::string& productId)
{
    for (int pack = 1; pack <= 5; ++pack)
        if (productId == *Product(pack))
        {
            Log::Write("Buy PRODUCT_" + std::to_string(pack));
            AddCoins(Configure::instance ? Configure::instance->ProductCoin(pack) : 0);
            return true;
        }
    Log::Write("Buy FAIL");
    return true;
}

void ShopManager::OnPurchaseFailed(const std::string& productId, const std::string& reason)
{
    Log::Write("OnPurchaseFailed: FAIL. Product: '" + productId + "', PurchaseFailureReason: " + reason);
}

// ---- the video and the log-in reward --------------------------------------------------------

void ShopManager::WatchVideoForCoinButtonClick()
{
    if (!AcceptTap(*this, clicking)) return;
    // The video can outlast the shop, so both callbacks hold a handle and have a path for when it
    // no longer resolves.
    const Handle<ShopManager> self(this);
    AdmobManager::RewardedVideo(
        [self]
        {
            if (ShopManager* s = self.Get())
                s->WatchedVideoSuccess();
            else // the shop closed while the video played: the coins are still the player's
                AddCoins(Configure::instance ? Configure::instance->watchVideoCoin : 0);
        },
        [self]
        {
            if (ShopManager* s = self.Get())
                s->WatchedVideoFailed();
            else
                Log::Write("WatchedVideoFailed");
        });
}

void ShopManager::WatchedVideoSuccess()
{
    // Reads the same setting as the path for a closed shop above, so the reward is equal either
    // way; keep the two in step.
    const int coins = Configure::instance ? Configure::instance->watchVideoCoin : 0;
    Log::Write("WatchedVideoSuccess" + std::to_string(coins));
    AddCoins(coins);
}

void ShopManager::WatchedVideoFailed()
{
    Log::Write("WatchedVideoFailed");
}

void ShopManager::FbLoginPlusCoin()
{
    AddCoins(Configure::instance ? Configure::instance->FBLoginCoin : 0);
}

// ---- the balance ----------------------------------------------------------------------------

void ShopManager::AddCoins(int coins)
{
    // The new balance is saved before the labels are refreshed. A balance of 120 and a reward of
    // 50 saves 170. Without game data nothing is saved, but the sound and the refresh still run.
    if (GameData* data = GameData::instance) data->SavePlayerCoin(data->playerCoin + coins);
    if (AudioManager::instance) AudioManager::instance->CoinAddAudio();
    RefreshCoinLabels();
}

// An open shop refreshes itself and whatever lies behind it. With no shop the map is updated
// directly, and with neither nothing happens.
void ShopManager::RefreshCoinLabels()
{
    if (instance)
        instance->UpdateCoinAmountLabel();
    else if (MapScene* map = MapScene::Find())
        map->UpdateCoinAmountLabel();
}

void ShopManager::UpdateCoinAmountLabel()
{
    if (auto* labels = gameObject->GetComponent<UIShopPopup>()) labels->ShowCoins();
    if (onPlayShop)
    {
        // Over a level, the balance behind the shop belongs to a lose popup, found by its
        // template's object name plus "(Clone)". Either variant may be the open one, so both names
        // are tried, and the map is skipped.
        for (const char* name : {"LosePopup(Clone)", "LosePopupClassic(Clone)"})
            if (GameObject* o = GameObject::Find(name))
                if (auto* lose = o->GetComponent<UILosePopup>()) lose->ShowCoins();
        return;
    }
    if (MapScene* map = MapScene::Find()) map->UpdateCoinAmountLabel();
}
