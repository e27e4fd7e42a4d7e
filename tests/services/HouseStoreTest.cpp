// The house store: it starts on the next frame and sells the five coin packs only; a purchase opens
// its sheet with the pack and its price, and the outcome comes when the player answers (bought,
// cancelled, or a failed payment with its message), or when the scripted answer comes by itself;
// one purchase at a time; the settings file.
#include <gtest/gtest.h>

#include <optional>

#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Storage.h"
#include "services/HouseStore.h"
#include "support/Paths.h"
#include "support/Taps.h"
#include "support/TestWorld.h"

using namespace pv;

namespace
{

// Buys coin packs from a HouseStore on stepped frames and checks the answer that comes back
// through the purchase callback. The Store fixture registers its products and runs one frame,
// because the store is not ready before that. Buy keeps the latest result and counts the answers,
// so a purchase answered twice would show. The settings decide whether a tap or a timer ends the
// purchase and whether the payment goes through.
constexpr const char* kSheet = "HouseStoreSheet(Clone)";

struct Store
{
    // Declared before the store, so the world is there first and is destroyed after it.
    TestWorld w;
    HouseStore store;
    std::optional<PurchaseResult> result;
    int answers = 0;

    explicit Store(HouseStoreSettings settings = {}) : store(std::move(settings))
    {
        store.Initialize({"product_1", "product_2", "product_3", "product_4", "product_5", "product_6"}, {});
        w.Step();
    }
    // The callback captures this fixture, so the fixture has to stay in place while a purchase is
    // open.
    void Buy(const std::string& id)
    {
        store.BuyProductID(id,
                           [this](const PurchaseResult& r)
                           {
                               result = r;
                               ++answers;
                           });
    }
    // The label may be a path below the sheet, such as StoreBuyButton/Text. A missing sheet or
    // label gives an empty text, so the comparison fails without following a null pointer.
    std::string Shown(const char* label) const
    {
        GameObject* sheet = GameObject::Find(kSheet);
        GameObject* o = sheet ? sheet->FindChild(label) : nullptr;
        return o ? o->GetComponent<Text>()->text : "";
    }
};

} // namespace

TEST(HouseStore, StartsOnTheNextFrameAndSellsOnlyThePacksItWasGiven)
{
    TestWorld w;
    HouseStore store;
    std::vector<std::string> answers;
    store.Initialize({"product_1", "product_2", "product_7"},
                     [&](const std::string& f) { answers.push_back(f); });
    EXPECT_FALSE(store.IsInitialized());
    EXPECT_TRUE(answers.empty());
    w.Step();
    // One answer with an empty text: the callback receives the reason for a failure, and no reason
    // means that the store has started.
    EXPECT_EQ(answers, std::vector<std::string>{""});
    EXPECT_TRUE(store.IsInitialized());
    EXPECT_TRUE(store.IsAvailable("product_2"));
    EXPECT_FALSE(store.IsAvailable("product_3")) << "not registered";
    EXPECT_FALSE(store.IsAvailable("product_7")) << "not a pack the store sells";

    HouseStoreSettings unavailable;
    unavailable.initializeFailure = "PurchasingUnavailable";
    HouseStore refusing(unavailable);
    refusing.Initialize({"product_1"}, [&](const std::string& f) { answers.push_back(f); });
    w.Step();
    // The list still holds the first store's empty answer, so only its last entry belongs to this
    // store.
    EXPECT_EQ(answers.back(), "PurchasingUnavailable");
    EXPECT_FALSE(refusing.IsInitialized());
    EXPECT_FALSE(refusing.IsAvailable("product_1"));
}

TEST(HouseStore, TheSheetShowsThePackAndTheOutcomeComesWithThePlayersAnswer)
{
    struct Case
    {
        const char* what;
        HouseStoreSettings::Answer answer;
        const char* button;
        PurchaseOutcome outcome;
        const char* message;
    } cases[] = {
        {"bought", HouseStoreSettings::Answer::Ask, "StoreBuyButton", PurchaseOutcome::Purchased, ""},
        {"cancelled", HouseStoreSettings::Answer::Ask, "StoreCancelButton", PurchaseOutcome::Cancelled,
         "cancelled by the player"},
        {"declined", HouseStoreSettings::Answer::Fail, "StoreBuyButton", PurchaseOutcome::Failed,
         "the payment was declined"},
    };
    for (const Case& c : cases)
    {
        HouseStoreSettings settings;
        settings.answer = c.answer;
        // Far longer than the half second that passes before the tap, so the timer cannot answer
        // ahead of the player.
        settings.answerSeconds = 30;
        Store s(settings);
        s.Buy("product_3");
        s.w.Step(30);
        ASSERT_NE(GameObject::Find(kSheet), nullptr) << c.what;
        EXPECT_EQ(s.Shown("ProductTitle"), "550 Coins") << c.what;
        EXPECT_EQ(s.Shown("Price"), "$3.99") << c.what;
        EXPECT_EQ(s.Shown("StoreBuyButton/Text"), "Buy $3.99") << c.what;
        EXPECT_FALSE(s.result) << c.what;

        TapIn(s.w.engine, kSheet, c.button);
        // A declined payment needs two taps: the first shows the message and holds the result back
        // until the second confirms it. The other outcomes arrive with the first tap.
        if (c.outcome == PurchaseOutcome::Failed)
        {
            // The sheet says why and waits for its OK.
            EXPECT_FALSE(s.result) << c.what;
            EXPECT_EQ(s.Shown("Message"), "Payment failed: the payment was declined") << c.what;
            TapIn(s.w.engine, kSheet, "StoreOkButton");
        }
        ASSERT_TRUE(s.result) << c.what;
        EXPECT_EQ(s.answers, 1) << c.what;
        EXPECT_EQ(s.result->outcome, c.outcome) << c.what;
        EXPECT_EQ(s.result->productId, "product_3") << c.what;
        EXPECT_EQ(s.result->message, c.message) << c.what;
        // The result comes before the sheet has gone; after this half second the sheet has left
        // the scene and the store is free for another purchase.
        s.w.Step(31);
        EXPECT_EQ(GameObject::Find(kSheet), nullptr) << c.what;
        EXPECT_FALSE(s.store.Purchasing()) << c.what;
    }
}

TEST(HouseStore, AScriptedAnswerComesByItselfAfterItsSeconds)
{
    struct Case
    {
        HouseStoreSettings::Answer answer;
        PurchaseOutcome outcome;
        int seconds; // until the outcome: a failed payment shows its message first
    } cases[] = {
        {HouseStoreSettings::Answer::Succeed, PurchaseOutcome::Purchased, 1},
        {HouseStoreSettings::Answer::Cancel, PurchaseOutcome::Cancelled, 1},
        {HouseStoreSettings::Answer::Fail, PurchaseOutcome::Failed, 2},
    };
    for (const Case& c : cases)
    {
        HouseStoreSettings settings;
        settings.answer = c.answer;
        settings.failMessage = "no card";
        settings.answerSeconds = 1;
        Store s(settings);
        s.Buy("product_1");
        // With answerSeconds at 1 the answer is due after about 60 frames, so at 55 there is none
        // yet. The next step brings the total to 115, or to 175 for a failure, whose message stays
        // up for a while before the result is delivered.
        s.w.Step(55);
        EXPECT_FALSE(s.result);
        s.w.Step(60 * c.seconds);
        ASSERT_TRUE(s.result) << static_cast<int>(c.answer);
        EXPECT_EQ(s.result->outcome, c.outcome);
        if (c.outcome == PurchaseOutcome::Failed)
        {
            EXPECT_EQ(s.result->message, "no card");
        }
        // Two more seconds, to show that the timer does not answer the same purchase again.
        s.w.Step(120);
        EXPECT_EQ(s.answers, 1);
    }
}

TEST(HouseStore, RefusesAtOnceWhatItCannotSellAndASecondPurchaseWhileOneIsOpen)
{
    Store s;
    // This product was never registered, so the failure arrives within the call and no sheet
    // opens.
    s.Buy("product_9");
    ASSERT_TRUE(s.result);
    EXPECT_EQ(s.result->outcome, PurchaseOutcome::Failed);
    EXPECT_EQ(GameObject::Find(kSheet), nullptr);

    s.result.reset();
    s.Buy("product_1");
    EXPECT_TRUE(s.store.Purchasing());
    // Kept apart from s.result, so that the refusal of the second purchase cannot pass for an
    // answer to the first.
    std::optional<PurchaseResult> second;
    s.store.BuyProductID("product_2", [&](const PurchaseResult& r) { second = r; });
    ASSERT_TRUE(second);
    EXPECT_EQ(second->message, "another purchase is in progress");
    EXPECT_FALSE(s.result) << "the first purchase is still open";
    s.w.Step(30); // the sheet has grown in
    TapIn(s.w.engine, kSheet, "StoreBuyButton");
    ASSERT_TRUE(s.result);
    // The refusal left the open purchase untouched: it still completes, and for its own product.
    EXPECT_EQ(s.result->productId, "product_1");
}

TEST(HouseStore, TheShippedSettingsAskThePlayerAndAWrongAnswerIsRefused)
{
    // Reads the file from the source tree, so shipping it with a scripted answer or a start
    // failure switched on would fail here.
    const std::optional<std::string> text = ReadWholeFile(SourceDir() + "/assets/Tuning/store.json");
    ASSERT_TRUE(text);
    HouseStoreSettings read;
    // Set to something other than the expected value, so that finding Ask below proves it came
    // from the file and was not left over.
    read.answer = HouseStoreSettings::Answer::Fail;
    ASSERT_TRUE(HouseStore::ReadSettings(*text, read));
    EXPECT_EQ(read.answer, HouseStoreSettings::Answer::Ask);
    EXPECT_TRUE(read.initializeFailure.empty());

    ASSERT_TRUE(
        HouseStore::ReadSettings(R"({"houseStore": {"answer": "fail", "failMessage": "no card"}})", read));
    EXPECT_EQ(read.answer, HouseStoreSettings::Answer::Fail);
    EXPECT_EQ(read.failMessage, "no card");
    // Well-formed JSON is refused as well when the answer is an unknown word or when the seconds
    // are a text instead of a number.
    EXPECT_FALSE(HouseStore::ReadSettings(R"({"houseStore": {"answer": "maybe"}})", read));
    EXPECT_FALSE(HouseStore::ReadSettings(R"({"houseStore": {"answerSeconds": "soon"}})", read));
    EXPECT_FALSE(HouseStore::ReadSettings("not json", read));
}
