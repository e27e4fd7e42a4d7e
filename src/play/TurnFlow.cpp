// TurnFlow.cpp: the board as the level's referee: target accounting and the flight of collected
// pieces to the target panel, the target intro and the short popups of a turn, the pieces the
// bonus phase draws on, and the record of a won level. Clearing a piece calls CollectItem at its
// start; the cascade ends a turn. Look next: UITop.h and UITarget.h for the displays,
// TurnPopups.h for the popups.
#include "board/Board.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "board/Cage.h"
#include "board/Help.h"
#include "board/Node.h"
#include "board/Prefabs.h"
#include "board/Waffle.h"
#include "level/LevelLoader.h"
#include "board/Item.h"
#include "progress/GameData.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "play/TurnFlow.h"
#include "board/UITop.h"
#include "play/UITarget.h"
#include "presentation/AudioManager.h"
#include "presentation/Popup.h"
#include "presentation/PopupOpener.h"
#include "services/AdmobManager.h"
#include "services/Services.h"
#include "vocabulary/Configure.h"
#include "vocabulary/SettingsKeys.h"

using namespace pv;

namespace
{

bool Within(ITEM_TYPE t, ITEM_TYPE first, ITEM_TYPE last)
{
    return t >= first && t <= last;
}

// The piece families, by type.
bool IsPlainCookie(ITEM_TYPE t)
{
    return Within(t, ITEM_TYPE::COOKIE_1, ITEM_TYPE::COOKIE_6_BOMB_BREAKER) && (Value(t) + 1) % 4 == 0;
}
bool IsColumnOrRowBreaker(ITEM_TYPE t)
{
    const int k = (Value(t) + 1) % 4;
    return Within(t, ITEM_TYPE::COOKIE_1, ITEM_TYPE::COOKIE_6_BOMB_BREAKER) && (k == 1 || k == 2);
}
bool IsBombBreaker(ITEM_TYPE t)
{
    return Within(t, ITEM_TYPE::COOKIE_1, ITEM_TYPE::COOKIE_6_BOMB_BREAKER) && (Value(t) + 1) % 4 == 3;
}
bool IsXBreaker(ITEM_TYPE t)
{
    return Within(t, ITEM_TYPE::COOKIE_1_X_BREAKER, ITEM_TYPE::COOKIE_6_X_BREAKER);
}

// The target a cleared piece counts for and the name of its flight; the flight's icon is the
// target's own (UITarget::IconOf), worked out only once a target takes the piece.
struct Family
{
    TARGET_TYPE target;
    const char* flyingName;
};

std::optional<Family> FamilyOf(const Item& item)
{
    const ITEM_TYPE t = item.type;
    if (IsPlainCookie(t)) return Family{TARGET_TYPE::COOKIE, "Flying Cookie"};
    if (Within(t, ITEM_TYPE::GINGERBREAD_1, ITEM_TYPE::GINGERBREAD_6))
        return Family{TARGET_TYPE::GINGERBREAD, "Flying Gingerbread"};
    if (t == ITEM_TYPE::MARSHMALLOW) return Family{TARGET_TYPE::MARSHMALLOW, "Flying Marshmallow"};
    if (Within(t, ITEM_TYPE::CHOCOLATE_1_LAYER, ITEM_TYPE::CHOCOLATE_6_LAYER))
        return Family{TARGET_TYPE::CHOCOLATE, "Flying Chocolate"};
    if (IsColumnOrRowBreaker(t)) return Family{TARGET_TYPE::COLUMN_ROW_BREAKER, "Flying Column Row Breaker"};
    if (IsBombBreaker(t)) return Family{TARGET_TYPE::BOMB_BREAKER, "Flying Bomb Breaker"};
    if (IsXBreaker(t)) return Family{TARGET_TYPE::X_BREAKER, "Flying X Breaker"};
    if (t == ITEM_TYPE::COOKIE_RAINBOW) return Family{TARGET_TYPE::RAINBOW, "Flying Rainbow"};
    if (Within(t, ITEM_TYPE::ROCK_CANDY_1, ITEM_TYPE::ROCK_CANDY_6))
        return Family{TARGET_TYPE::ROCK_CANDY, "Flying Rock Candy"};
    return std::nullopt;
}

} // namespace

int* CounterOf(Board& b, int slot)
{
    switch (slot)
    {
        case 1:
            return &b.target1Left;
        case 2:
            return &b.target2Left;
        case 3:
            return &b.target3Left;
        case 4:
            return &b.target4Left;
        default:
            return nullptr;
    }
}

int TargetColor(const LevelLoader& level, int slot)
{
    const int colors[] = {level.target1Color, level.target2Color, level.target3Color, level.target4Color};
    return slot >= 1 && slot <= 4 ? colors[slot - 1] : 0;
}

int LowerTarget(Board& b, TARGET_TYPE type, int color)
{
    const LevelLoader* level = LevelLoader::instance;
    if (!level) return 0;
    for (int slot = 1; slot <= 4; ++slot)
    {
        int* left = CounterOf(b, slot);
        if (level->TargetType(slot) != type || *left <= 0) continue;
        const bool byColor = type == TARGET_TYPE::COOKIE || type == TARGET_TYPE::COLLECTIBLE;
        if (byColor && TargetColor(*level, slot) != color) continue;
        *left -= 1;
        return slot;
    }
    return 0;
}

void SendFlying(Board& b, int slot, const char* name, const std::string& icon, Vector3 at, float scale)
{
    GameObject* o = GameObject::Create(name);
    o->SetPosition(at);
    o->localScale = {scale, scale, 1};
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->picture = icon;
    sprite->size = {b.NodeSize(), b.NodeSize()};
    sprite->sortingLayer = DrawingLayer::Flying;
    b.StartCoroutine(b.CollectItemAnim(Handle<GameObject>(o), slot));
}

namespace
{

// A curve through three keys at t = 0, 0.2 and 0.4: flat at both ends, smooth through the middle.
struct FlightCurve
{
    float start, middle, end;
    float operator()(float t) const
    {
        constexpr float h = 0.2f;
        t = std::clamp(t, 0.0f, 2 * h);
        const float mid = (end - start) / (2 * h); // the middle key's slope
        const bool first = t < h;
        const float v0 = first ? start : middle, v1 = first ? middle : end;
        const float m0 = first ? 0 : mid, m1 = first ? mid : 0;
        const float s = (first ? t : t - h) / h;
        const float s2 = s * s, s3 = s2 * s;
        return (2 * s3 - 3 * s2 + 1) * v0 + (s3 - 2 * s2 + s) * h * m0 + (-2 * s3 + 3 * s2) * v1 +
               (s3 - s2) * h * m1;
    }
};

void ClosePopupNamed(const char* name)
{
    if (GameObject* o = GameObject::Find(name))
        if (auto* popup = o->GetComponent<Popup>()) popup->Close();
}

void Open(const Handle<PopupOpener>& opener)
{
    if (PopupOpener* o = opener.Get()) o->OpenPopup();
}

// The level's last dialog (won, lost or the rating), kept for FinalPopupOpened.
void OpenFinal(Handle<GameObject>& finalPopup, const Handle<PopupOpener>& opener)
{
    if (PopupOpener* o = opener.Get()) finalPopup = Handle<GameObject>(o->OpenPopup());
}

} // namespace

// ---- the level start ----------------------------------------------------------------------

void Board::Start()
{
    state = GAME_STATE::PREPARING_LEVEL;
    const LevelLoader* level = LevelLoader::instance;
    if (level)
    {
        moveLeft = level->moves;
        target1Left = level->target1Amount;
        target2Left = level->target2Amount;
        target3Left = level->target3Amount;
        target4Left = level->target4Amount;
    }
    GenerateBoard();
    BeginBooster();
    GenerateNoMatches();
    // The board alone decides the moves (the begin boosters may have added some); the top bar
    // shows them.
    if (::UITop* top = UITop.Get()) top->SetMoves(moveLeft);
    StartCoroutine(StartTargetPopup());
#ifndef NDEBUG
    StartCoroutine(CheckWhenStill());
#endif
}

bool Board::IsLevelCompleted() const
{
    return target1Left == 0 && target2Left == 0 && target3Left == 0 && target4Left == 0;
}

void Board::CollectItem(Item* item)
{
    if (!item) return;
    const std::optional<Family> family = FamilyOf(*item);
    if (!family) return;
    if (const int slot = LowerTarget(*this, family->target, item->color))
        SendFlying(*this, slot, family->flyingName, UITarget::IconOf(family->target, item->color),
                   item->gameObject->Position(), 1);
}

void Board::CollectWaffle(Waffle* waffle)
{
    if (!waffle) return;
    if (const int slot = LowerTarget(*this, TARGET_TYPE::WAFFLE, 0))
        SendFlying(*this, slot, "Flying Waffle", Configure::Waffle1(), waffle->gameObject->Position(), 0.75f);
}

void Board::CollectCage(Cage* cage)
{
    if (!cage) return;
    if (const int slot = LowerTarget(*this, TARGET_TYPE::CAGE, 0))
        SendFlying(*this, slot, "Flying Cage", Configure::Cage1(), cage->gameObject->Position(), 0.75f);
}

Routine Board::CollectItemAnim(Handle<GameObject> item, int order)
{
    co_await WaitFixedStep();
    const Handle<GameObject> anchors[] = {target1, target2, target3, target4};
    GameObject* anchor = order >= 1 && order <= 4 ? anchors[order - 1].Get() : nullptr;
    GameObject* flying = item.Get();
    const Vector3 from = flying ? flying->Position() : Vector3::zero();
    const Vector3 to = anchor ? anchor->Position() : from;
    CountedShare flight(this, flyingItems);

    const float r1 = Random::Range(-2.0f, 2.0f), r2 = Random::Range(-1.0f, 0.0f);
    const FlightCurve x{from.x, from.x + r1, to.x}, y{from.y, from.y + r2, to.y};
    const float speed = 2 + 0.25f * static_cast<float>(flyingItems);

    // Timed by fixed steps, so a flight takes the same time at any frame rate.
    for (int steps = 0;; ++steps)
    {
        const float t = static_cast<float>(steps * static_cast<double>(Time::fixedDeltaTime()) / speed);
        if (GameObject* o = item.Get()) o->SetPosition({x(t), y(t), 0});
        if (t + 1e-5f >= 0.4f) break;
        co_await WaitFixedStep();
    }

    if (AudioManager::instance) AudioManager::instance->CollectTargetAudio();
    if (::UITarget* panel = UITarget.Get()) panel->UpdateTargetAmount(order);
    if (GameObject* o = item.Get()) Destroy(o);
    flight.Release();
}

Routine Board::StartTargetPopup()
{
    state = GAME_STATE::OPENING_POPUP;
    co_await WaitFixedSeconds(0.5);
    if (AudioManager::instance) AudioManager::instance->PopupTargetAudio();
    Open(targetPopup);
    co_await WaitFixedSeconds(1.0);
    ClosePopupNamed("TargetPopup(Clone)");
    co_await WaitFixedSeconds(0.5);
    state = GAME_STATE::WAITING_USER_SWAP;
    if (Help::instance && Help::instance->help)
        Help::instance->Show();
    else
        StartCoroutine(CheckHint());
    if (Configure::instance && Configure::instance->beginFiveMoves) StartCoroutine(Plus5MovesPopup());
}

void Board::TargetPopup()
{
    StartCoroutine(StartTargetPopup());
}

Routine Board::Plus5MovesPopup()
{
    if (Configure::instance) Configure::instance->beginFiveMoves = false;
    Open(plus5MovesPopup);
    co_await WaitFixedSeconds(1.0);
    ClosePopupNamed("Plus5MovesPopup(Clone)");
}

void Board::ShowInspiringPopup()
{
    // Which words cheer the player only shows: drawn from the effects' source, so that when the
    // popup comes (which can hang on how long the player took over the move before) never
    // changes the game's draws.
    AudioManager* audio = AudioManager::instance;
    switch (Engine::Current().cosmeticRandom.Range(0, 3))
    {
        case 0:
            StartCoroutine(InspiringPopup(amazingPopup, 0));
            if (audio) audio->PlaySingleSound(audio->amazing);
            break;
        case 1:
            StartCoroutine(InspiringPopup(excellentPopup, 1));
            if (audio) audio->PlaySingleSound(audio->exellent);
            break;
        default:
            StartCoroutine(InspiringPopup(greatPopup, 2));
            if (audio) audio->PlaySingleSound(audio->great);
            break;
    }
}

Routine Board::InspiringPopup(Handle<PopupOpener> popupOpener, int encouraging)
{
    if (showingInspiringPopup)
        co_await WaitFixedStep();
    else
        showingInspiringPopup = true;
    // The banner this one opened is the one it closes: found by its name, it could be an earlier
    // banner of the same words still on its way out, and this one would stay up for good.
    PopupOpener* opener = popupOpener.Get();
    const Handle<GameObject> shown(opener ? opener->OpenPopup() : nullptr);
    co_await WaitFixedSeconds(1.0);
    if (GameObject* banner = shown.Get(); banner && encouraging >= 0 && encouraging <= 2)
        if (auto* popup = banner->GetComponent<Popup>()) popup->Close();
    co_await WaitFixedSeconds(1.0);
    showingInspiringPopup = false;
}

std::vector<Handle<Item>> Board::GetRandomItems(int number) const
{
    std::vector<Handle<Item>> candidates, result;
    for (const Handle<Node>& n : nodes)
        if (Item* piece = n ? n->item.Get() : nullptr; piece && IsPlainCookie(piece->type))
            candidates.push_back(piece);
    while (static_cast<int>(result.size()) < number && !candidates.empty())
    {
        const int k = Random::Range(0, static_cast<int>(candidates.size()));
        result.push_back(candidates[static_cast<size_t>(k)]);
        candidates.erase(candidates.begin() + k);
    }
    return result;
}

std::vector<Handle<Item>> Board::GetAllSpecialItems() const
{
    std::vector<Handle<Item>> special;
    for (const Handle<Node>& n : nodes)
        if (Item* piece = n ? n->item.Get() : nullptr)
        {
            const ITEM_TYPE t = piece->type;
            if (t == ITEM_TYPE::COOKIE_RAINBOW || IsColumnOrRowBreaker(t) || IsBombBreaker(t) ||
                IsXBreaker(t))
                special.push_back(piece);
        }
    return special;
}

void Board::SaveLevelInfo()
{
    const LevelLoader* level = LevelLoader::instance;
    if (!level) return;
    star = score < level->score1Star ? 0 : score < level->score2Star ? 1 : score < level->score3Star ? 2 : 3;
    GameData* data = GameData::instance;
    const GameData::SaveTogether together; // the record, the next level and the bonus, or none of them
    if (data) data->SaveLevelStatistics(level->level, score, star);
    if (level->level >= PlayerPrefs::GetInt(SettingsKeys::LevelMax, 0))
        PlayerPrefs::SetInt(SettingsKeys::LevelMax, level->level);
    if (const Configure* tuning = Configure::instance; data && tuning)
    {
        if (level->level == data->openedLevel && data->openedLevel < tuning->maxLevel)
            data->SaveOpendedLevel(data->openedLevel + 1);
        const int bonus[] = {0, tuning->bonus1Star, tuning->bonus2Star, tuning->bonus3Star};
        if (star >= 1) data->SavePlayerCoin(data->playerCoin + bonus[star]);
    }
    StartCoroutine(PostLevelScoretoServer());
}

// ---- the end of a level -------------------------------------------------------------------

namespace
{

bool Classic() { return PlayerPrefs::GetInt(SettingsKeys::MODES, 0) == 1; }
bool Rated() { return PlayerPrefs::GetInt(SettingsKeys::RATE_B, 0) != 0; }
int LevelNumber() { return LevelLoader::instance ? LevelLoader::instance->level : 0; }
bool RateLevel() { return LevelNumber() > 0 && LevelNumber() % 5 == 0 && !Rated(); }

void PopupWinAudio()
{
    if (AudioManager::instance) AudioManager::instance->PopupWinAudio();
}

// Waits, 0.1 s at a time, until no piece is clearing, then to the end of the frame; the same for
// falling pieces when falls is set.
Routine Settle(Board& b, bool falls)
{
    while (b.destroyingItems > 0) co_await WaitFixedSeconds(0.1);
    co_await WaitEndOfFixedStep();
    if (!falls) co_return;
    while (b.droppingItems > 0) co_await WaitFixedSeconds(0.1);
    co_await WaitEndOfFixedStep();
}

// A gold star flying from the moves label to a piece in 0.2 s, over an arc.
Routine FlyStar(Board& b, Handle<Item> piece)
{
    Vector3 from;
    if (::UITop* top = b.UITop.Get())
        if (Text* moves = top->movesText.Get(); moves && Camera::main())
        {
            const Vector3 ui = moves->gameObject->Position();
            from = Camera::main()->ReferenceToWorld(UiToReference({ui.x, ui.y}));
        }
    GameObject* star = Templates::Instantiate(Configure::StarGold());
    if (auto* sprite = star->GetComponent<SpriteRenderer>())
    {
        sprite->size = {b.NodeSize(), b.NodeSize()};
        sprite->sortingLayer = DrawingLayer::Flying;
    }
    const Handle<GameObject> flying(star);
    star->SetPosition(from);
    const Vector3 to = piece ? piece->gameObject->Position() : from;
    Tweens::ValueTo(star, 0, 1, 0.2f,
                    [flying, from, to](float u)
                    {
                        const float arc = std::sin(u * kPi);
                        if (GameObject* o = flying.Get())
                            o->SetPosition(from + (to - from) * u + Vector3{arc, arc, 0});
                    })
        .SetFixed();
    co_await WaitFixedSeconds(0.2);
    if (GameObject* o = flying.Get()) Destroy(o);
}

} // namespace

Routine Board::PreWinAutoPlay()
{
    HideHint();
    dropTime = 1;
    state = GAME_STATE::OPENING_POPUP;
    co_await WaitFixedSeconds(0.5);
    Open(completedPopup);
    if (AudioManager::instance) AudioManager::instance->PopupCompletedAudio();
    co_await WaitFixedSeconds(1.0);
    ClosePopupNamed("CompletedPopup(Clone)");
    co_await WaitFixedSeconds(0.5);

    // The moves left become special pieces, one a tenth of a second.
    state = GAME_STATE::PRE_WIN_AUTO_PLAYING;
    for (const Handle<Item>& chosen : GetRandomItems(moveLeft))
    {
        Item* piece = chosen.Get();
        if (!piece) continue;
        piece->SetRandomNextType();
        piece->nextSound = false;
        moveLeft -= 1;
        if (::UITop* top = UITop.Get()) top->DecreaseMoves(true);
        co_await FlyStar(*this, chosen);
        if (Item* p = chosen.Get()) p->Destroy(false);
        co_await WaitFixedSeconds(0.1);
    }
    co_await WaitFixedSeconds(0.5);

    // Then every special piece is set off, one at a time, with the board falling after each; when
    // none is left a cascade clears what the falls lined up, which may make new ones. The cascade
    // runs even when no special piece was made: a chosen piece in a cage only breaks its cage, and
    // the piece it frees may have a cell below it to slide into.
    int picks = 0;
    // The cascades between picks can make new special pieces, pass after pass, each pick a second
    // or two of falls: the set-off ends after the pieces there were when it began and 20 more,
    // and whatever special pieces are left stay on the board.
    std::vector<Handle<Item>> specials = GetAllSpecialItems();
    const int limit = static_cast<int>(specials.size()) + 20;
    do {
        while (!specials.empty() && picks++ < limit)
        {
            Item* piece = specials[static_cast<size_t>(Random::Range(0, static_cast<int>(specials.size())))].Get();
            if (piece && piece->type == ITEM_TYPE::COOKIE_RAINBOW && LevelLoader::instance)
                piece->DestroyItemsSameColor(LevelLoader::instance->RandomColor());
            if (piece) piece->Destroy(false);
            co_await Settle(*this, false);
            Drop();
            while (droppingItems > 0) co_await WaitFixedSeconds(0.1);
            co_await WaitEndOfFixedStep();
            specials = GetAllSpecialItems();
        }
        co_await DestroyMatches();
        specials = GetAllSpecialItems();
    } while (!specials.empty() && picks < limit);
    if (picks >= limit) Log::Write("the bonus phase stopped: special pieces kept coming back");

    // A rainbow set off above clears its colour on its own schedule and then cascades: the score
    // is final only once those are done.
    while (matching > 0 || sweeping > 0) co_await WaitFixedSeconds(0.1);
    co_await Settle(*this, true);
    co_await WaitFixedSeconds(0.5);
    state = GAME_STATE::OPENING_POPUP;
    SaveLevelInfo();
    PopupWinAudio();
    if (RateLevel() && !Classic())
        OpenFinal(finalPopup, ratePopup);
    else
        OpenFinal(finalPopup, Classic() ? winpopupClassic : winPopup);
}

void Board::WinOrLose()
{
    if (IsLevelCompleted())
    {
        SaveLevelInfo();
        state = GAME_STATE::OPENING_POPUP;
        PopupWinAudio();
        if (RateLevel())
            OpenFinal(finalPopup, ratePopup);
        else
        {
            OpenFinal(finalPopup, Classic() ? winpopupClassic : winPopup);
            ShowAds();
        }
        return;
    }
    state = GAME_STATE::OPENING_POPUP;
    OpenFinal(finalPopup, Classic() ? losePopupClassic : losePopup);
    if (AudioManager::instance) AudioManager::instance->PopupLoseAudio();
    ShowAds();
}

bool Board::FinalPopupOpened() const
{
    if (state != GAME_STATE::OPENING_POPUP) return false;
    const GameObject* popup = finalPopup.Get();
    return popup && popup->ActiveInHierarchy();
}

void Board::ShowAds() {}

Routine Board::ShowPopupAds()
{
    co_await WaitSeconds(0.1);
    if (AdmobManager::instance) AdmobManager::instance->ShowAdfull(nullptr);
}

Routine Board::PostLevelScoretoServer()
{
    if (LevelLoader::instance) Services::Scores().UploadStoredBest(LevelLoader::instance->level);
    co_return;
}
