// HouseStore.cpp: the house store's start, its sheet and the answers to a purchase.
#include "services/HouseStore.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Pictures.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "platform/Storage.h"
#include "presentation/AnimatedButton.h"
#include "presentation/Dialogs.h"
#include "presentation/Popup.h"
#include "presentation/PopupOpener.h"
#include "vocabulary/Configure.h"

using namespace pv;

// The layer the sheet is drawn on; the store's timed routines run on it.
class HouseStoreLayer : public Component
{
  public:
    // Sits on the same object as this component; Layer() sets it right after adding both.
    PopupOpener* opener = nullptr;
};

// A purchase from its sheet's opening to its answer.
class HouseStore::Purchase
{
  public:
    std::string productId;
    std::function<void(const PurchaseResult&)> done;
    // Reads as null once the sheet is destroyed, which is how Purchasing() notices that nothing is
    // open any more.
    Handle<GameObject> sheet;
    // Set only on the failing branch of Answer. A success or a cancel ends the purchase at once
    // and never needs it.
    bool bought = false; // Buy was pressed; a failing payment now waits for its OK
};

namespace
{

// The sheet is drawn over the game and its dialogs, the scene transition's included.
constexpr int kLayerOrder = (1 << 20) + 2;
const Color kInk = Color::Rgb8(91, 26, 72);

// The name may be a path into the sheet, such as "StoreBuyButton/Text". A missing sheet, object or
// text component gives null, so callers test the result before writing.
Text* TextOf(GameObject* sheet, const char* name)
{
    GameObject* o = sheet ? sheet->FindChild(name) : nullptr;
    return o ? o->GetComponent<Text>() : nullptr;
}

void Show(GameObject* sheet, const char* name, bool shown)
{
    if (GameObject* o = sheet ? sheet->FindChild(name) : nullptr) o->SetActive(shown);
}

// The name is what TextOf and Show later search for, so renaming a label here means changing those
// calls as well.
GameObject* NamedLabel(GameObject* parent, const char* name, const std::string& text, Vector3 at, float size,
                       LabelStyle style, float maxWidth = 0)
{
    GameObject* o = Dialogs::Label(parent, text, at, size, style, maxWidth);
    o->name = name;
    return o;
}

// The sheet rises from the bottom of the screen, as a phone's store sheet does, and rests on the
// banner's strip, which stays the banner's over every dialog.
GameObject* BuildSheet()
{
    constexpr Vector2 size{680, 620};
    GameObject* d = Dialogs::MakeDialog("HouseStoreSheet", size);
    const float strip = -kReferenceHeight / 2 + Dialogs::kBannerStrip; // the strip's top edge
    // Puts the panel's centre half its height, 310, above its resting line, which is the strip's
    // top edge plus the room for the panel's shadow.
    d->localPosition = {0, strip + Dialogs::kPanelShadow + size.y / 2, 0};
    GameObject* head = NamedLabel(d, "Store", "Plumvale Store", {0, 262, 0}, 34, LabelStyle::Heading);
    head->GetComponent<Text>()->color = kInk;
    NamedLabel(d, "Note", "Stand-in store: no money changes hands", {0, 218, 0}, 25, LabelStyle::Body, 600);
    GameObject* slot = Dialogs::ImageSlot(d, "Product", "UI/coin", {-190, 96, 0}, {150, 150});
    slot->FindChild("Picture")->GetComponent<Image>()->size = {112, 112};
    GameObject* title = NamedLabel(d, "ProductTitle", "", {80, 126, 0}, 44, LabelStyle::Heading, 380);
    title->GetComponent<Text>()->color = kInk;
    NamedLabel(d, "Price", "", {80, 62, 0}, 54, LabelStyle::Number, 380);
    GameObject* message = NamedLabel(d, "Message", "", {0, -40, 0}, 32, LabelStyle::Heading, 600);
    message->GetComponent<Text>()->color = Color::Rgb8(178, 34, 52);
    message->SetActive(false);
    Dialogs::Button(d, "StoreBuyButton", "Buy", {0, -92, 0}, {440, 112}, ButtonColor::Green);
    Dialogs::Button(d, "StoreCancelButton", "Cancel", {0, -216, 0}, {440, 96}, ButtonColor::Blue);
    // OK is hidden until a payment fails. Its y of -176 lies between Buy at -92 and Cancel at
    // -216, so those two must be hidden when it is shown, as Answer does.
    Dialogs::Button(d, "StoreOkButton", "OK", {0, -176, 0}, {300, 108}, ButtonColor::Green)
        ->gameObject->SetActive(false);
    return d;
}

void OnClick(GameObject* sheet, const char* button, std::function<void()> action)
{
    if (GameObject* o = sheet->FindChild(button))
        if (auto* b = o->GetComponent<AnimatedButton>()) b->AddListener(std::move(action));
}

// The arguments are taken by value because the coroutine outlives the call that started it. The
// layer running it can outlive the store too, so the weak pointer is tested after the wait, before
// an action that uses the store is run.
Routine After(double seconds, std::weak_ptr<void> store, std::function<void()> then)
{
    co_await WaitSeconds(seconds);
    if (!store.expired()) then();
}

// The one place where the answers are spelled: ReadSettings uses it both for the default and to
// match the text of the file.
std::string AnswerName(HouseStoreSettings::Answer a)
{
    switch (a)
    {
        case HouseStoreSettings::Answer::Succeed:
            return "succeed";
        case HouseStoreSettings::Answer::Cancel:
            return "cancel";
        case HouseStoreSettings::Answer::Fail:
            return "fail";
        default:
            return "ask";
    }
}

} // namespace

HouseStore::HouseStore(Settings settings_) : settings(std::move(settings_))
{
    Templates::Register(SheetTemplate(), BuildSheet);
}

// Defined here, where Purchase is a complete type, as the owning pointer needs that to delete it.
HouseStore::~HouseStore() = default;

// Values the text lacks keep what they had, and a text without a "houseStore" object changes
// nothing and still counts as read. Fields are written one by one, so false can leave earlier ones
// changed: with "answer" set to "fail" and "answerSeconds" to a string, the answer is already Fail
// when the second value throws. A caller that wants all or nothing passes a copy.
bool HouseStore::ReadSettings(const std::string& text, Settings& into)
{
    // The last two arguments turn parse exceptions off and allow comments. A broken text then
    // yields a discarded value, which the is_object test refuses.
    const auto doc = nlohmann::json::parse(text, nullptr, false, true);
    if (!doc.is_object()) return false;
    const auto part = doc.find("houseStore");
    if (part == doc.end() || !part->is_object()) return true;
    try
    {
        const std::string answer = part->value("answer", AnswerName(into.answer));
        const HouseStoreSettings::Answer answers[] = {Settings::Answer::Ask, Settings::Answer::Succeed,
                                                      Settings::Answer::Cancel, Settings::Answer::Fail};
        const auto known = std::find_if(std::begin(answers), std::end(answers),
                                        [&](Settings::Answer a) { return AnswerName(a) == answer; });
        // An unknown word is refused before anything has been written to the settings.
        if (known == std::end(answers)) return false;
        into.answer = *known;
        into.failMessage = part->value("failMessage", into.failMessage);
        into.answerSeconds = part->value("answerSeconds", into.answerSeconds);
        into.initializeFailure = part->value("initializeFailure", into.initializeFailure);
    }
    catch (const nlohmann::json::exception&)
    {
        return false; // a value of the wrong kind
    }
    return true;
}

// Builds the layer at first use and again if it has been destroyed, as the handle is then null. It
// is kept across scene changes, so a waiting routine or an open sheet survives them.
HouseStoreLayer& HouseStore::Layer()
{
    if (HouseStoreLayer* l = layer.Get()) return *l;
    GameObject* o = GameObject::Create(kLayerName);
    DontDestroyOnLoad(o);
    o->AddComponent<Canvas>()->sortingOrder = kLayerOrder;
    auto* l = o->AddComponent<HouseStoreLayer>();
    l->opener = o->AddComponent<PopupOpener>();
    l->opener->popupPrefab = SheetTemplate();
    l->opener->m_canvas = Handle<GameObject>(o);
    layer = Handle<HouseStoreLayer>(l);
    return *l;
}

// The store answers on the next frame, as a store on a phone answers from its own process.
void HouseStore::Initialize(const std::vector<std::string>& productIds,
                            std::function<void(const std::string& failure)> done)
{
    // Must come first: the routine below decides between success and failure from the settings
    // this may replace.
    ReadSettingsFile();
    products = productIds;
    waitingForStart.push_back(std::move(done));
    // A call made while a start is pending only adds its callback to the list. If the layer is
    // gone, its routine went with it, so a new one is started for everyone still waiting.
    if (initializing && layer) return;
    initializing = true;
    Layer().StartCoroutine(After(0, alive,
                                 [this]
                                 {
                                     initializing = false;
                                     initialized = settings.initializeFailure.empty();
                                     // The list is taken out before the callbacks run, so one that
                                     // calls Initialize again adds to a fresh list and not to the
                                     // one being walked.
                                     auto waiting = std::move(waitingForStart);
                                     waitingForStart.clear();
                                     for (auto& d : waiting)
                                         if (d) d(settings.initializeFailure);
                                 }));
}

// Only "product_1" to "product_5" have a listing: "product_3" takes its coins and price from pack
// 3 of the tuning. Another id, or no tuning loaded, gives an empty listing, which IsAvailable
// reads as not for sale.
HouseStore::Listing HouseStore::ListingOf(const std::string& productId)
{
    const Configure* tuning = Configure::instance;
    for (int pack = 1; tuning && pack <= 5; ++pack)
        if (productId == "product_" + std::to_string(pack))
            return {std::to_string(tuning->ProductCoin(pack)) + " Coins",
                    Configure::PriceText(tuning->ProductPrice(pack))};
    return {};
}

bool HouseStore::IsAvailable(const std::string& productId) const
{
    return initialized && std::find(products.begin(), products.end(), productId) != products.end() &&
           !ListingOf(productId).title.empty();
}

bool HouseStore::Purchasing() const
{
    return purchase && purchase->sheet;
}

void HouseStore::BuyProductID(const std::string& productId, std::function<void(const PurchaseResult&)> done)
{
    // Captures the callback by reference, so it works only until the callback is moved into the
    // purchase; every refusal has to come before that.
    auto refuse = [&](const char* why)
    {
        if (done) done({PurchaseOutcome::Failed, productId, why});
    };
    if (!initialized) return refuse("the store is not ready");
    if (!IsAvailable(productId)) return refuse("the product is not sold here");
    if (Purchasing()) return refuse("another purchase is in progress");

    purchase = std::make_unique<Purchase>();
    purchase->productId = productId;
    purchase->done = std::move(done);
    GameObject* sheet = Layer().opener->OpenPopup();
    purchase->sheet = Handle<GameObject>(sheet);
    const Listing listing = ListingOf(productId);
    if (Text* t = TextOf(sheet, "ProductTitle")) t->text = listing.title;
    if (Text* t = TextOf(sheet, "Price")) t->text = listing.price;
    if (Text* t = TextOf(sheet, "StoreBuyButton/Text")) t->text = "Buy " + listing.price;
    // The sheet hangs on a layer that may outlive the store, so each listener tests this before
    // touching the store through its raw pointer.
    std::weak_ptr<void> self = alive;
    OnClick(sheet, "StoreBuyButton",
            [this, self]
            {
                if (!self.expired()) Answer(true);
            });
    OnClick(sheet, "StoreCancelButton",
            [this, self]
            {
                if (!self.expired()) Answer(false);
            });
    OnClick(sheet, "StoreOkButton",
            [this, self]
            {
                if (!self.expired() && purchase && purchase->bought)
                    Finish(PurchaseOutcome::Failed, settings.failMessage);
            });
    if (settings.answer == Settings::Answer::Ask) return;
    // A scripted answer presses a button after answerSeconds: Succeed and Fail both press Buy, and
    // Answer then tells them apart; Cancel presses Cancel. The buttons stay live meanwhile, so the
    // player can be quicker.
    const bool buy = settings.answer != Settings::Answer::Cancel;
    Layer().StartCoroutine(After(settings.answerSeconds, alive, [this, buy] { Answer(buy); }));
}

void HouseStore::Answer(bool buy)
{
    // Ignores a press when no purchase is open, or when the failed payment is already on show.
    if (!purchase || purchase->bought) return;
    if (!buy) return Finish(PurchaseOutcome::Cancelled, "cancelled by the player");
    if (settings.answer != Settings::Answer::Fail) return Finish(PurchaseOutcome::Purchased, "");
    // The payment fails: the sheet says why and waits for its OK.
    purchase->bought = true;
    GameObject* sheet = purchase->sheet.Get();
    if (Text* t = TextOf(sheet, "Message")) t->text = "Payment failed: " + settings.failMessage;
    Show(sheet, "Message", true);
    Show(sheet, "StoreBuyButton", false);
    Show(sheet, "StoreCancelButton", false);
    Show(sheet, "StoreOkButton", true);
    // The failure does not depend on a press of OK: after a further answerSeconds the purchase
    // ends as Failed by itself. With answerSeconds at 2, a scripted failure shows its message 2
    // seconds after the sheet opens and ends at 4.
    if (settings.answer == Settings::Answer::Fail)
        Layer().StartCoroutine(After(settings.answerSeconds, alive,
                                     [this]
                                     {
                                         if (purchase && purchase->bought)
                                             Finish(PurchaseOutcome::Failed, settings.failMessage);
                                     }));
}

void HouseStore::Finish(PurchaseOutcome outcome, const std::string& message)
{
    // The purchase leaves the member before anything else runs, so the store is free again when
    // the callback is called and the callback may start the next purchase. A second Finish finds
    // nothing and returns.
    std::unique_ptr<Purchase> done = std::move(purchase);
    if (!done) return;
    if (GameObject* sheet = done->sheet.Get())
        if (auto* popup = sheet->GetComponent<Popup>()) popup->Close();
    if (done->done) done->done({outcome, done->productId, message});
}

void HouseStore::ReadSettingsFile()
{
    if (settingsFile.empty()) return;
    // Emptying the path makes this a single attempt: a missing or unreadable file is logged once
    // and not tried again at the next start.
    const std::string path = std::exchange(settingsFile, {});
    if (const std::optional<std::string> text = ReadWholeFile(path))
    {
        // Read into a copy, since a failed read can leave some fields changed; the store's own
        // settings are replaced only as a whole.
        Settings read = settings;
        if (ReadSettings(*text, read))
            settings = read;
        else
            Log::Write("unreadable store settings " + path + "; the store asks the player");
    }
    else
        Log::Write("missing store settings " + path + "; the store asks the player");
}

std::unique_ptr<InAppStore> MakeHouseStore()
{
    auto store = std::make_unique<HouseStore>();
    // Only the path is set here; the file itself is read at the first Initialize.
    store->settingsFile = Pictures::AssetsDir() + "/Tuning/store.json";
    return store;
}
