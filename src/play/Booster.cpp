// Booster.cpp: the booster bar: showing the buttons, arming and disarming, the purchase popup and
// spending the stock.
#include "play/Booster.h"

#include <cctype>

#include "board/Board.h"
#include "board/Help.h"
#include "board/Item.h"
#include "board/Node.h"
#include "board/Prefabs.h"
#include "level/LevelLoader.h"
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
#include "platform/Log.h"
#include "progress/GameData.h"
#include "vocabulary/Configure.h"

using namespace pv;

// Drives the bar of booster buttons from one table, in which a row ties a booster type to its
// unlock level, its stock counter and its member handles. Build creates the buttons and fills
// those handles, and Start then shows the ones the level has reached. A press goes through Click,
// which arms the board, disarms it or opens the purchase popup, depending on the stock and on what
// is armed. The armed type lives on the board, not here; BoosterComplete reads it from there,
// disarms and takes one from the saved stock.
Booster* Booster::instance = nullptr;

namespace
{

// Everything the bar knows of one booster, in the bar's order from the left.
struct Kind
{
    BOOSTER_TYPE type;
    int level; // shown from this level on, where its tutorial is
    // Pointers to members let one loop or function serve all the boosters: data->*k.stock reads
    // and writes the counter that belongs to the row.
    int GameData::*stock;
    // Object names, the picture path and the log text are built from this: "Single" gives
    // "SingleBooster" and "UI/booster_single". Changing it also changes which picture is asked
    // for.
    const char* name;
    Handle<GameObject> Booster::*button;
    Handle<GameObject> Booster::*marker;
    Handle<Text> Booster::*amount;
    Handle<PopupOpener> Booster::*popup;
    void (Booster::*click)();
};

// Row order sets the place on the bar, since Build steps to the right once per row. The levels
// differ from row to row, so at most one booster has its lesson on a given level.
const Kind kKinds[] = {
    {BOOSTER_TYPE::SINGLE_BREAKER, 7, &GameData::singleBreaker, "Single", &Booster::singleBooster,
     &Booster::singleActive, &Booster::singleAmount, &Booster::singleBoosterPopup,
     &Booster::SingleBoosterClick},
    {BOOSTER_TYPE::ROW_BREAKER, 12, &GameData::rowBreaker, "Row", &Booster::rowBooster, &Booster::rowActive,
     &Booster::rowAmount, &Booster::rowBoosterPopup, &Booster::RowBoosterClick},
    {BOOSTER_TYPE::COLUMN_BREAKER, 15, &GameData::columnBreaker, "Column", &Booster::columnBooster,
     &Booster::columnActive, &Booster::columnAmount, &Booster::columnBoosterPopup,
     &Booster::ColumnBoosterClick},
    {BOOSTER_TYPE::RAINBOW_BREAKER, 18, &GameData::rainbowBreaker, "Rainbow", &Booster::rainbowBooster,
     &Booster::rainbowActive, &Booster::rainbowAmount, &Booster::rainbowBoosterPopup,
     &Booster::RainbowBoosterClick},
    {BOOSTER_TYPE::OVEN_BREAKER, 25, &GameData::ovenBreaker, "Oven", &Booster::ovenBooster,
     &Booster::ovenActive, &Booster::ovenAmount, &Booster::ovenBoosterPopup, &Booster::OvenBoosterClick},
};

// Returns a row of the static table, so the pointer stays good after the board's armed type
// changes. Null for a type without a row, such as NONE; callers use that as their validity check.
const Kind* KindOf(BOOSTER_TYPE type)
{
    for (const Kind& k : kKinds)
        if (k.type == type) return &k;
    return nullptr;
}

std::string Lower(std::string s)
{
    // The cast matters: tolower is undefined for a negative char other than EOF.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

int CurrentLevel()
{
    // Without a loader the level is 0, below the lowest unlock level of 7, so Start shows no
    // button.
    return LevelLoader::instance ? LevelLoader::instance->level : 0;
}

// A button that does not answer is shown dimmed, its picture and its icon alike.
void SetInteractable(GameObject* button, bool interactable)
{
    // An empty handle arrives here as null and is skipped. Switching back on sets plain white, so
    // any other tint on the button or its icon is lost.
    if (!button) return;
    if (auto* press = button->GetComponent<AnimatedButton>()) press->interactable = interactable;
    const Color tint = interactable ? Color::white() : Color(0.62f, 0.6f, 0.64f, 1);
    if (auto* image = button->GetComponent<Image>()) image->color = tint;
    if (GameObject* icon = button->FindChild("Icon"))
        if (auto* image = icon->GetComponent<Image>()) image->color = tint;
}

} // namespace

void Booster::Awake()
{
    if (instance && instance != this)
    {
        // Removal waits for the end of the frame, so this duplicate still exists for a while;
        // returning here keeps it from replacing the first instance.
        pv::Destroy(gameObject);
        return;
    }
    instance = this;
}

void Booster::OnDestroy()
{
    // A duplicate being removed must not clear the pointer to the bar that is still in use.
    if (instance == this) instance = nullptr;
}

void Booster::Start()
{
    const int level = CurrentLevel();
    // Everything is hidden first, markers included, and the next loop shows only what the level
    // allows. On level 12 that is Single (7) and Row (12).
    for (const Kind& k : kKinds)
    {
        if (GameObject* button = (this->*k.button).Get()) button->SetActive(false);
        if (GameObject* marker = (this->*k.marker).Get()) marker->SetActive(false);
    }
    for (const Kind& k : kKinds)
    {
        if (k.level > level) continue;
        if (GameObject* button = (this->*k.button).Get()) button->SetActive(true);
        ShowAmount(k.type);
    }
    // On the level that first offers a booster the tutorial points at its button: the overlay
    // object moves into the bar, over that button and drawn above the bar.
    // While that tutorial runs, a player without the booster is given one to try: the lesson is
    // to use it, not to be sent to the shop.
    Help* help = Help::instance;
    // The buttons are already set up by now; only the lesson needs the help object.
    if (!help) return;
    for (const Kind& k : kKinds)
        if (k.level == level)
            if (GameObject* button = (this->*k.button).Get())
            {
                // The help object becomes a child of the bar, as the buttons are, so the button's
                // localPosition can be copied as it stands.
                help->gameObject->SetParent(gameObject, false);
                help->gameObject->localPosition = button->localPosition;
                help->gameObject->SetAsLastSibling();
                // The gift needs a running lesson, an empty stock and a level not yet passed: on
                // level 12 with openedLevel 13 nothing is given.
                if (GameData* data = GameData::instance; data && help->help && data->openedLevel <= level && data->*k.stock < 1)
                {
                    // Saved at once, so the gift is kept. The label was written in the loop above
                    // with the old stock and has to be refreshed.
                    data->*k.stock = 1;
                    data->SaveGameData(data->PrepareGameData());
                    Log::Write("a first " + Lower(k.name) + " booster is given for its lesson");
                    ShowAmount(k.type);
                }
            }
}

void Booster::SingleBoosterClick()
{
    Click(BOOSTER_TYPE::SINGLE_BREAKER);
}
void Booster::RowBoosterClick()
{
    Click(BOOSTER_TYPE::ROW_BREAKER);
}
void Booster::ColumnBoosterClick()
{
    Click(BOOSTER_TYPE::COLUMN_BREAKER);
}
void Booster::RainbowBoosterClick()
{
    Click(BOOSTER_TYPE::RAINBOW_BREAKER);
}
void Booster::OvenBoosterClick()
{
    Click(BOOSTER_TYPE::OVEN_BREAKER);
}

void Booster::Click(BOOSTER_TYPE type)
{
    Board* b = board.Get();
    const Kind* kind = KindOf(type);
    // Presses count only while the board waits for a swap and is not locked. This also ignores
    // presses while ShowPopup has the state at OPENING_POPUP.
    if (!b || !kind || b->state != GAME_STATE::WAITING_USER_SWAP || b->lockSwap) return;
    if (AudioManager::instance) AudioManager::instance->ButtonClickAudio();
    // The multiplier of the clears that follow: the first wave after an oven swap scores nothing.
    b->dropTime = type == BOOSTER_TYPE::OVEN_BREAKER ? 0 : 1;

    const int level = CurrentLevel();
    if (Help* help = Help::instance; help && level == kind->level)
    {
        help->Hide();
        // Only step 1 leads on to step 2, so a later press, such as one that disarms, hides the
        // overlay without showing step 2 again.
        if (help->step == 1)
        {
            help->ShowOverlay(Configure::HelpStep(level, 2), "Level " + std::to_string(level) + " Step 2");
            help->step = 2;
        }
    }

    if (Stock(type) >= 1)
    {
        // Arming switches the other buttons off, so a press while something is armed is taken as
        // coming from the armed button, and type names the booster to disarm.
        if (b->booster != BOOSTER_TYPE::NONE)
            CancelBooster(type);
        else
            ActiveBooster(type);
    }
    else
        ShowPopup(type);
}

void Booster::ShowPopup(BOOSTER_TYPE check)
{
    const Kind* kind = KindOf(check);
    if (!kind) return;
    // The state changes before the popup opens, which stops Click from accepting another press.
    if (Board* b = board.Get()) b->state = GAME_STATE::OPENING_POPUP;
    if (PopupOpener* opener = (this->*kind->popup).Get()) opener->OpenPopup();
}

// Does not check the stock itself; Click does so before calling. Marker, dimmed neighbours and the
// board's type are set together here and undone together in CancelBooster.
void Booster::ActiveBooster(BOOSTER_TYPE check)
{
    if (!KindOf(check)) return;
    if (Board* b = board.Get()) b->booster = check;
    if (GameObject* marker = Marker(check)) marker->SetActive(true);
    SetOthersInteractable(check, false);
    ShowAmount(check); // a purchase has just filled it
}

void Booster::CancelBooster(BOOSTER_TYPE check)
{
    Board* b = board.Get();
    // The board is disarmed even for a type without a row; the marker and buttons are then left as
    // they are.
    if (b) b->booster = BOOSTER_TYPE::NONE;
    if (!KindOf(check)) return;
    if (GameObject* marker = Marker(check)) marker->SetActive(false);
    SetOthersInteractable(check, true);
    // A disarmed oven forgets its first pick, as a second press on that piece would.
    if (check == BOOSTER_TYPE::OVEN_BREAKER && b)
    {
        // The glow is removed through the item's cell before the handle is reset, as the item is
        // the only way to that cell here.
        if (Item* first = b->ovenTouchItem.Get())
            if (Node* cell = first->node.Get()) cell->RemoveOvenBoosterActive();
        b->ovenTouchItem.Reset();
    }
}

void Booster::BoosterComplete()
{
    Board* b = board.Get();
    // Must be read before CancelBooster, which sets the board's type to NONE. The row found here
    // still names the booster to charge.
    const Kind* kind = b ? KindOf(b->booster) : nullptr;
    if (!kind) return;
    CancelBooster(kind->type);
    GameData* data = GameData::instance;
    // With no stock or no game data the booster is still disarmed, but nothing is spent, so the
    // counter never goes below zero here.
    if (!data || data->*kind->stock < 1) return;
    data->*kind->stock -= 1;
    data->SaveGameData(data->PrepareGameData());
    ShowAmount(kind->type);
}

void Booster::ShowAmount(BOOSTER_TYPE check)
{
    if (const Kind* kind = KindOf(check))
        if (Text* label = (this->*kind->amount).Get()) label->text = std::to_string(Stock(check));
}

int Booster::ShownFromLevel(BOOSTER_TYPE check)
{
    const Kind* kind = KindOf(check);
    return kind ? kind->level : 0;
}

int Booster::Stock(BOOSTER_TYPE check)
{
    const Kind* kind = KindOf(check);
    // Missing game data counts as an empty stock, so a press then leads to the popup instead of
    // arming.
    return kind && GameData::instance ? GameData::instance->*kind->stock : 0;
}

std::string Booster::ButtonName(BOOSTER_TYPE check)
{
    const Kind* kind = KindOf(check);
    return kind ? std::string(kind->name) + "Booster" : std::string();
}

std::string Booster::Picture(BOOSTER_TYPE check)
{
    const Kind* kind = KindOf(check);
    return "UI/booster_" + Lower(kind ? kind->name : "");
}

GameObject* Booster::Button(BOOSTER_TYPE type) const
{
    const Kind* kind = KindOf(type);
    return kind ? (this->*kind->button).Get() : nullptr;
}

GameObject* Booster::Marker(BOOSTER_TYPE type) const
{
    const Kind* kind = KindOf(type);
    return kind ? (this->*kind->marker).Get() : nullptr;
}

void Booster::SetOthersInteractable(BOOSTER_TYPE type, bool interactable)
{
    // The given type's own button is left alone, so it can still be pressed to disarm.
    for (const Kind& k : kKinds)
        if (k.type != type) SetInteractable((this->*k.button).Get(), interactable);
}

// ---- the bar's objects ---------------------------------------------------------------------

namespace
{

// Along the bottom, right of the settings button; user-interface units.
constexpr Vector3 kBar{46, -486, 0};
// Distance between button centres; with buttons 96 wide it leaves a gap of 22.
constexpr float kSpacing = 118;
constexpr float kButton = 96;

} // namespace

Booster* Booster::Build(GameObject* canvas, Board* board)
{
    GameObject* bar = GameObject::Create("Booster", canvas);
    bar->localPosition = kBar;
    auto* booster = bar->AddComponent<Booster>();
    booster->board = Handle<Board>(board);
    // The listeners hold this handle rather than a raw pointer, so a press after the bar is gone
    // finds null and does nothing.
    const Handle<Booster> self(booster);
    // Centres five buttons on the bar: x runs -236, -118, 0, 118, 236. Another row in the table
    // would need a different start.
    float x = -2 * kSpacing;
    for (const Kind& k : kKinds)
    {
        // A round button with the booster's picture; the stock on a badge at its foot; the armed
        // marker, a glowing ring, over it.
        AnimatedButton* button = Dialogs::IconButton(bar, ButtonName(k.type), Picture(k.type), {x, 0, 0},
                                                     kButton, ButtonColor::Orange);
        x += kSpacing;
        button->AddListener(
            [self, click = k.click]
            {
                if (Booster* b = self.Get()) (b->*click)();
            });
        GameObject* o = button->gameObject;
        // A child of the button, so it moves and hides with it. At 126 across it reaches 15 past
        // the button's 96 on either side.
        GameObject* marker = Dialogs::Picture(o, std::string(k.name) + "Active", ActivePicture(), {0, 4, 0},
                                              {kButton + 30, kButton + 30});
        GameObject* badge =
            Dialogs::Picture(o, "CountBadge", PlayHud::MovesBadgePicture(), {36, -34, 0}, {48, 48});
        // The "0" is a placeholder until ShowAmount writes the real stock.
        GameObject* count = Dialogs::Label(badge, "0", {0, 2, 0}, 26, LabelStyle::Title);
        count->name = std::string(k.name) + "Amount";
        // Hangs on the bar, not on the button, so hiding the button in Start does not switch the
        // opener off.
        auto* opener = GameObject::Create(Lower(k.name) + "BoosterPopup", bar)->AddComponent<PopupOpener>();
        opener->popupPrefab = TurnPopups::BoosterPopup(k.type);
        opener->m_canvas = Handle<GameObject>(canvas);

        // Start, Click and the rest reach these objects only through the handles stored here; an
        // empty handle is skipped there without a message.
        booster->*k.button = Handle<GameObject>(o);
        booster->*k.marker = Handle<GameObject>(marker);
        booster->*k.amount = Handle<Text>(count->GetComponent<Text>());
        booster->*k.popup = Handle<PopupOpener>(opener);
    }
    return booster;
}

void Booster::Register()
{
    // A warm glow around the picked piece, breathing while it waits for the second pick.
    Templates::Register(Configure::BoosterActive(),
                        []
                        {
                            GameObject* o = GameObject::Create("Booster Active");
                            auto* sprite = o->AddComponent<SpriteRenderer>();
                            sprite->picture = Configure::BoosterActive();
                            sprite->size = {1.08f, 1.08f};
                            sprite->sortingLayer = DrawingLayer::Effects;
                            // Scales between 1 and 0.9, so the 1.08 sprite shrinks to 0.972 and
                            // grows back, 0.45 each way. The loop has no end of its own.
                            Tweens::ScaleTo(o, {0.9f, 0.9f, 1}, 0.45f)
                                .SetEase(Ease::SmoothStep)
                                .SetLoops(-1, LoopType::PingPong);
                            return o;
                        });
}
