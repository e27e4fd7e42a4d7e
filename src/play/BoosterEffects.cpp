// BoosterEffects.cpp: what the boosters do to the board. An armed booster takes the piece the
// player presses (the input gate in match/Swap.cpp hands it over): the single breaker clears it,
// the row and column breakers clear its line one cell every 0.1 s, the rainbow breaker clears its
// colour, and the oven swaps two picked pieces anywhere on the board. Each ends through the
// cascade (FindMatches), which clears what the effect lined up and settles the turn as after a
// move, without spending one. Also the begin boosters chosen before the level, applied when the
// grid is built. Look next: Booster.h for the bar, match/Cascade.cpp for the cascade.
#include <initializer_list>

#include "board/Board.h"
#include "board/Help.h"
#include "board/Item.h"
#include "board/Node.h"
#include "level/LevelLoader.h"
#include "match/Tuning.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scenes.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "play/Booster.h"
#include "presentation/AudioManager.h"
#include "progress/GameData.h"
#include "vocabulary/Configure.h"

using namespace pv;

namespace
{

void Sound(void (AudioManager::*play)())
{
    if (AudioManager::instance) (AudioManager::instance->*play)();
}

int CurrentLevel()
{
    return LevelLoader::instance ? LevelLoader::instance->level : 0;
}

// The tutorial of a booster level ends with the booster's use.
void EndBoosterTutorial(std::initializer_list<int> levels)
{
    Help* help = Help::instance;
    if (!help || help->step != 2) return;
    for (int level : levels)
        if (level == CurrentLevel()) help->Hide();
}

// A rainbow piece first clears a colour drawn from the level's weights, as in a breaker's area.
void ClearPiece(Item& piece)
{
    if (piece.type == ITEM_TYPE::COOKIE_RAINBOW && LevelLoader::instance)
        piece.DestroyItemsSameColor(LevelLoader::instance->RandomColor());
    piece.Destroy(false);
}

// The pieces of the line's cells as they stand now, an empty entry for a cell without one.
std::vector<Handle<Item>> LineEntries(const Board& board, int row, int column)
{
    std::vector<Handle<Item>> entries;
    const int count =
        LevelLoader::instance ? (row >= 0 ? LevelLoader::instance->column : LevelLoader::instance->row) : 0;
    for (int k = 0; k < count; ++k)
    {
        const Node* cell = row >= 0 ? board.GetNode(row, k) : board.GetNode(k, column);
        entries.emplace_back(cell ? cell->item.Get() : nullptr);
    }
    return entries;
}

// One entry every 0.1 s, empty or not, in the line's order.
Routine ClearInTurn(std::vector<Handle<Item>> entries)
{
    for (const Handle<Item>& entry : entries)
    {
        if (Item* piece = entry.Get()) ClearPiece(*piece);
        co_await WaitFixedSeconds(0.1);
    }
}

void FinishUse(Board& board)
{
    if (Booster::instance)
        Booster::instance->BoosterComplete();
    else
        board.booster = BOOSTER_TYPE::NONE;
}

} // namespace

// ---- applying the armed booster -------------------------------------------------------------

void Board::DestroyBoosterItems(Item* boosterItem)
{
    if (!boosterItem) return;
    if (boosterItem->Destroyable() && booster != BOOSTER_TYPE::OVEN_BREAKER)
    {
        if (booster == BOOSTER_TYPE::RAINBOW_BREAKER && !boosterItem->IsCookie()) return;
        switch (booster)
        {
            case BOOSTER_TYPE::SINGLE_BREAKER:
                lockSwap = true;
                DestroySingleBooster(boosterItem);
                break;
            case BOOSTER_TYPE::COLUMN_BREAKER:
                lockSwap = true;
                StartCoroutine(DestroyColumnBooster(boosterItem));
                break;
            case BOOSTER_TYPE::ROW_BREAKER:
                lockSwap = true;
                StartCoroutine(DestroyRowBooster(boosterItem));
                break;
            case BOOSTER_TYPE::RAINBOW_BREAKER:
                lockSwap = true;
                StartCoroutine(DestroyRainbowBooster(boosterItem));
                break;
            default:
                return;
        }
        FinishUse(*this); // the routine just started goes on by itself
        EndBoosterTutorial({7, 12, 15, 18});
    }
    else if (boosterItem->Movable() && booster == BOOSTER_TYPE::OVEN_BREAKER)
        StartCoroutine(DestroyOvenBooster(boosterItem));
}

// ---- the effects ----------------------------------------------------------------------------

void Board::DestroySingleBooster(Item* boosterItem)
{
    HideHint();
    Sound(&AudioManager::SingleBoosterAudio);
    if (boosterItem) ClearPiece(*boosterItem);
    FindMatches();
}

Routine Board::DestroyRowBooster(Handle<Item> boosterItem)
{
    HideHint();
    Sound(&AudioManager::RowBoosterAudio);
    const Node* cell = boosterItem ? boosterItem->node.Get() : nullptr;
    // A timed clear: a rainbow caught on the way sweeps its colour, and its cascade must not end
    // the turn while this line still clears.
    BeginSweep(false);
    if (cell) co_await ClearInTurn(LineEntries(*this, cell->i, -1));
    EndSweep();
    FindMatches();
}

Routine Board::DestroyColumnBooster(Handle<Item> boosterItem)
{
    HideHint();
    Sound(&AudioManager::ColumnBoosterAudio);
    const Node* cell = boosterItem ? boosterItem->node.Get() : nullptr;
    // A timed clear: a rainbow caught on the way sweeps its colour, and its cascade must not end
    // the turn while this line still clears.
    BeginSweep(false);
    if (cell) co_await ClearInTurn(LineEntries(*this, -1, cell->j));
    EndSweep();
    FindMatches();
}

Routine Board::DestroyRainbowBooster(Handle<Item> boosterItem)
{
    HideHint();
    Sound(&AudioManager::RainbowBoosterAudio);
    if (Item* piece = boosterItem.Get())
        piece->DestroyItemsSameColor(piece->color); // ends with the cascade
    else
        FindMatches();
    co_await WaitFixedStep();
}

Routine Board::DestroyOvenBooster(Handle<Item> boosterItem)
{
    HideHint();
    Item* picked = boosterItem.Get();
    Node* pickedCell = picked ? picked->node.Get() : nullptr;
    if (!pickedCell) co_return;
    Item* first = ovenTouchItem.Get();
    Node* firstCell = first ? first->node.Get() : nullptr;
    if (!firstCell)
    {
        ovenTouchItem = picked;
        pickedCell->AddOvenBoosterActive();
        Sound(&AudioManager::ButtonClickAudio);
        co_await WaitFixedStep();
        co_return;
    }
    if (firstCell->OrderOnBoard() == pickedCell->OrderOnBoard())
    {
        firstCell->RemoveOvenBoosterActive();
        ovenTouchItem.Reset();
        Sound(&AudioManager::ButtonClickAudio);
        co_await WaitFixedStep();
        co_return;
    }

    // The second pick, anywhere on the board: the two trade places, whether or not a line forms.
    lockSwap = true;
    EndBoosterTutorial({25});
    pickedCell->AddOvenBoosterActive();
    Sound(&AudioManager::OvenBoosterAudio);
    Sound(&AudioManager::ButtonClickAudio);
    const Handle<Item> a(first), b(picked);
    const Handle<Node> aCell(firstCell), bCell(pickedCell);
    const float time = tuning::SwapTime();
    const Vector3 aAt = first->gameObject->Position(), bAt = picked->gameObject->Position();
    Tweens::MoveTo(first->gameObject, bAt, time).SetFixed();
    Tweens::MoveTo(picked->gameObject, aAt, time).SetFixed();
    co_await WaitFixedSeconds(time);

    if (Node* n = aCell.Get()) n->RemoveOvenBoosterActive();
    if (Node* n = bCell.Get()) n->RemoveOvenBoosterActive();
    if (Item* pa = a.Get(), *pb = b.Get(); pa && pb && pa->node == aCell && pb->node == bCell)
    {
        TradeCells(*pa, *pb);
        for (Item* piece : {pa, pb})
            if (const Node* n = piece->node.Get())
                piece->gameObject->localPosition = NodeLocalPosition(n->i, n->j);
    }
    co_await WaitEndOfFixedStep();
    ovenTouchItem.Reset();
    FinishUse(*this);
    co_await WaitFixedSeconds(0.1);
    FindMatches();
    co_await WaitFixedStep();
}

// ---- the oven's highlight -------------------------------------------------------------------

void Node::AddOvenBoosterActive()
{
    Board* b = board.Get();
    if (!b || ovenActive) return;
    GameObject* highlight = Templates::Instantiate(Configure::BoosterActive(), gameObject);
    highlight->localPosition = b->NodeLocalPosition(i, j);
    ovenActive = highlight;
}

void Node::RemoveOvenBoosterActive()
{
    if (GameObject* highlight = ovenActive.Get()) pv::Destroy(highlight);
    ovenActive.Reset();
}

// ---- the begin boosters ---------------------------------------------------------------------

namespace
{

// The pieces a begin booster may land on, in cell order.
std::vector<Item*> MovablePlainPieces(const Board& board)
{
    std::vector<Item*> list;
    for (const Handle<Item>& h : board.GetListItems())
        if (Item* piece = h.Get(); piece && piece->IsCookie() && piece->Movable()) list.push_back(piece);
    return list;
}

// Spends one unit of a begin booster's stock and saves; false when there is none to spend.
bool SpendBeginStock(int GameData::*stock)
{
    GameData* data = GameData::instance;
    if (!data || data->*stock < 1) return false;
    data->*stock -= 1;
    data->SaveGameData(data->PrepareGameData());
    return true;
}

// The flag of a begin booster is cleared; its piece lands on a movable plain piece drawn at
// random. A board without one keeps the unit: nothing was placed.
void PlaceBeginPiece(Board& board, bool& flag, int GameData::*stock, void (Item::*change)(), const char* what)
{
    if (!flag) return;
    flag = false;
    const std::vector<Item*> candidates = MovablePlainPieces(board);
    if (candidates.empty())
    {
        Log::Write(std::string("the begin ") + what +
                   " has no movable plain piece to land on; its unit is kept");
        return;
    }
    if (!SpendBeginStock(stock))
    {
        Log::Write(std::string("the begin ") + what + " was chosen without stock; nothing is placed");
        return;
    }
    Item* piece = candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
    (piece->*change)();
}

} // namespace

void Board::BeginBooster()
{
    Configure* c = Configure::instance;
    if (!c) return;
    if (c->beginFiveMoves)
    {
        // The flag stays: the announcement of the extra moves clears it when the level begins.
        if (SpendBeginStock(&GameData::beginFiveMoves))
            moveLeft += c->plusMoves;
        else
        {
            Log::Write("the begin five moves were chosen without stock; the level starts with its own moves");
            c->beginFiveMoves = false;
        }
    }
    PlaceBeginPiece(*this, c->beginRainbow, &GameData::beginRainbow, &Item::ChangeToRainbow, "rainbow");
    PlaceBeginPiece(*this, c->beginBombBreaker, &GameData::beginBombBreaker, &Item::ChangeToBombBreaker,
                    "bomb breaker");
}
