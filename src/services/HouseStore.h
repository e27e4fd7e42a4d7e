// HouseStore.h: the in-app store the game brings along, for a machine without one. It sells the
// five coin packs ("product_1" to "product_5", their coins and prices from the tuning record) the
// way a phone's store does: a purchase opens the store's own sheet over the game (the product, its
// price, Buy and Cancel), and the outcome comes back when the player has answered: purchased,
// cancelled, or failed with the store's message. No money changes hands; the sheet says so.
//
// Its answers can be scripted, for tests and for trying the game's paths: the settings are the
// "houseStore" part of assets/Tuning/store.json. "answer" is "ask" (the player decides, the
// default), "succeed", "cancel" or "fail" (the sheet answers by itself after answerSeconds, as if
// the player had pressed Buy or Cancel; "fail" then shows failMessage and reports it);
// "initializeFailure" names a reason for the store to refuse to start (empty: it starts).
//
// The sheet is drawn on a layer of its own, "HouseStore", above the game and kept across scenes.
// Object names a player's taps reach: "StoreBuyButton", "StoreCancelButton" and, after a failed
// payment, "StoreOkButton" in "HouseStoreSheet(Clone)".
// Look next: Services.h for the interface, meta/ShopManager.h for the game's side of a purchase.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "services/Services.h"

class HouseStoreLayer;

struct HouseStoreSettings
{
    enum class Answer
    {
        Ask,
        Succeed,
        Cancel,
        Fail,
    };
    Answer answer = Answer::Ask;
    std::string failMessage = "the payment was declined";
    float answerSeconds = 1.0f;    // how long a scripted answer takes
    std::string initializeFailure; // empty: the store starts
};

class HouseStore : public InAppStore
{
  public:
    using Settings = HouseStoreSettings;

    explicit HouseStore(Settings settings = {});
    ~HouseStore() override;
    HouseStore(const HouseStore&) = delete;
    HouseStore& operator=(const HouseStore&) = delete;

    // Read when a purchase starts, so a change takes effect with the next one.
    Settings settings;
    // Reads the "houseStore" part of the store settings; false when the text is unreadable.
    static bool ReadSettings(const std::string& text, Settings& into);
    // A settings file read when the store is first started (the game's own; empty for none).
    std::string settingsFile;

    void Initialize(const std::vector<std::string>& productIds,
                    std::function<void(const std::string& failure)> done) override;
    bool IsInitialized() const override { return initialized; }
    bool IsAvailable(const std::string& productId) const override;
    void BuyProductID(const std::string& productId, std::function<void(const PurchaseResult&)> done) override;

    // A purchase's sheet is open.
    bool Purchasing() const;

    // What the sheet shows of a product: "100 Coins" and "$0.99"; empty for one the store does
    // not sell (the five packs are "product_1" to "product_5").
    struct Listing
    {
        std::string title, price;
    };
    static Listing ListingOf(const std::string& productId);

    static constexpr const char* kLayerName = "HouseStore";
    static std::string SheetTemplate() { return "Store/HouseStoreSheet"; }

  private:
    class Purchase;
    HouseStoreLayer& Layer();
    void ReadSettingsFile();
    void Answer(bool buy);
    void Finish(PurchaseOutcome outcome, const std::string& message);

    bool initialized = false;
    bool initializing = false;
    std::vector<std::string> products;
    std::vector<std::function<void(const std::string&)>> waitingForStart;
    std::unique_ptr<Purchase> purchase;
    pv::Handle<HouseStoreLayer> layer;
    std::shared_ptr<int> alive = std::make_shared<int>(); // for what waits on the store
};

// Makes the store with the settings of assets/Tuning/store.json, read when it first starts (the
// defaults, and a log line, when the file is missing or unreadable).
std::unique_ptr<InAppStore> MakeHouseStore();
