// ShopManager.h: the coin shop, on the shop popup of the map and of the play scene. Five coin
// packs are sold through the in-app store (Services::Store(), the house store on this machine),
// a rewarded video pays watchVideoCoin coins (no daily limit here), and the first social log-in
// pays FBLoginCoin. Every change of the balance is saved at once, sounds the coins and refreshes
// the coin labels on show. A purchase that completes after its shop has closed still pays.
//
// The store reports back through the four callbacks below; their log lines are the shop's record
// of what the store did. Buttons: "BuyButton1" to "BuyButton5" and "WatchVideoButton" in
// "ShopPopup(Clone)" and "ShopPopupPlay(Clone)". Look next: UIShopPopup.h fills the labels,
// ShopPopups.h builds the popups, services/HouseStore.h.
#pragma once

#include <string>

#include "platform/Component.h"

class ShopManager : public pv::Component
{
  public:
    // The shop that registered itself while no other was live; null with no shop open.
    static ShopManager* instance;

    static inline const std::string PRODUCT_1 = "product_1";
    static inline const std::string PRODUCT_2 = "product_2";
    static inline const std::string PRODUCT_3 = "product_3";
    static inline const std::string PRODUCT_4 = "product_4";
    static inline const std::string PRODUCT_5 = "product_5";

    bool clicking = false;   // a purchase or a video was started less than a second ago
    bool onPlayShop = false; // this is the play scene's shop

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Buying coin pack n (1 to 5; other values do nothing).
    void BuyButtonClick(int product);
    void BuyProduct1();
    void BuyProduct2();
    void BuyProduct3();
    void BuyProduct4();
    void BuyProduct5();
    static void BuyProductID(const std::string& productId);
    static bool IsInitialized();
    void InitializePurchasing();

    // The store's callbacks.
    static void OnInitialized();
    static void OnInitializeFailed(const std::string& reason);
    // Pays the pack of a purchased product; true: the purchase is complete (consumed), always.
    static bool ProcessPurchase(const std::string& productId);
    static void OnPurchaseFailed(const std::string& productId, const std::string& reason);

    void WatchVideoForCoinButtonClick();
    void WatchedVideoSuccess();
    void WatchedVideoFailed();
    // The first social log-in's coins (the social panel makes sure it happens once).
    void FbLoginPlusCoin();
    void UpdateCoinAmountLabel();

    // Adds coins to the balance with the coin sound and refreshes the coin labels on show.
    static void AddCoins(int coins);
    // Refreshes the coin labels on show: through the open shop, else the map's.
    static void RefreshCoinLabels();
};
