// Destroy.cpp: clearing pieces and making special pieces act. A clearing shrinks the piece over
// destroyTime; when it starts, the cell's waffle, the targets and the neighbouring blockers are
// told and the piece explodes by its type or by the effect a combination gave it; breakers clear
// their area then, so chains spread from one animation start to the next, one frame at a time.
// When it ends, the score grows and the marked special piece (or the chocolate's next layer)
// takes the cell. Also the seven combinations, the big breaker and the timed clears of a colour,
// of converted pieces and of the whole board. Look next: Cascade.cpp, Effects.cpp.
#include <algorithm>
#include <cstdint>

#include "board/Board.h"
#include "board/Node.h"
#include "board/Prefabs.h"
#include "board/UITop.h"
#include "level/LevelLoader.h"
#include "match/Effects.h"
#include "board/Item.h"
#include "match/Tuning.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "presentation/AudioManager.h"
#include "vocabulary/Configure.h"

using namespace pv;

namespace
{

void Sound(void (AudioManager::*play)())
{
    if (AudioManager::instance) (AudioManager::instance->*play)();
}

bool IsColRowBreaker(ITEM_TYPE t)
{
    return Item::IsColumnBreaker(t) || Item::IsRowBreaker(t);
}

int LevelColumns()
{
    return LevelLoader::instance ? LevelLoader::instance->column : 0;
}
int LevelRows()
{
    return LevelLoader::instance ? LevelLoader::instance->row : 0;
}

} // namespace

// ---- one piece ------------------------------------------------------------------------------

void Item::Destroy(bool forced)
{
    if (IsCollectible() && !forced) return;
    if (destroying) return;
    destroying = true;
    Board* b = board.Get();
    Node* cell = node.Get();
    if (!b) return;
    if (cell && cell->cage)
    {
        cell->CageExplode(); // the cage breaks instead; the piece stays
        return;
    }
    if (b->noteClearings) b->clearingsBegun.emplace_back(this);
    Tweens::ScaleTo(gameObject, Vector3::zero(), tuning::DestroyTime())
        .SetFixed()
        .Hold(b, b->destroyingItems)
        .OnStart([this] { OnStartDestroy(); })
        .OnComplete([this] { OnCompleteDestroy(); });
}

Routine Item::ResetDestroying()
{
    co_await WaitFixedSeconds(tuning::DestroyTime());
    destroying = false;
}

void Item::OnStartDestroy()
{
    Board* b = board.Get();
    if (!b) return;
    if (Node* cell = node.Get()) cell->WaffleExplode();
    b->CollectItem(this);
    b->DestroyNeighborItems(this);
    switch (effect)
    {
        case BREAKER_EFFECT::NORMAL:
            if (IsCookie())
                CookieExplosion();
            else if (IsGingerbread())
                GingerbreadExplosion();
            else if (IsMarshmallow())
                MarshmallowExplosion();
            else if (IsChocolate())
                ChocolateExplosion();
            else if (IsRockCandy())
                RockCandyExplosion();
            else if (IsCollectible())
                CollectibleExplosion();
            else if (IsBombBreaker(type))
                BombBreakerExplosion();
            else if (IsXBreaker(type))
                XBreakerExplosion();
            else if (type == ITEM_TYPE::COOKIE_RAINBOW)
                RainbowExplosion();
            else if (IsColumnBreaker(type))
                ColumnBreakerExplosion();
            else if (IsRowBreaker(type))
                RowBreakerExplosion();
            break;
        case BREAKER_EFFECT::BIG_ROW_BREAKER:
            BigRowBreakerExplosion();
            break;
        case BREAKER_EFFECT::BIG_COLUMN_BREAKER:
            BigColumnBreakerExplosion();
            break;
        case BREAKER_EFFECT::CROSS:
            CrossBreakerExplosion();
            break;
        case BREAKER_EFFECT::CROSS_X_BREAKER:
            CrossXBreakerExplosion();
            break;
        case BREAKER_EFFECT::BOMB_X_BREAKER:
            BombXBreakerExplosion();
            break;
        case BREAKER_EFFECT::NONE:
            break;
    }
}

void Item::OnCompleteDestroy()
{
    Board* b = board.Get();
    if (!b) return;
    const int perPiece =
        b->state == GAME_STATE::PRE_WIN_AUTO_PLAYING ? tuning::FinishedScoreItem() : tuning::ScoreItem();
    // The score stops at the largest int rather than wrapping round.
    const long long score = static_cast<long long>(b->score) + static_cast<long long>(b->dropTime) * perPiece;
    b->score = static_cast<int>(std::clamp<long long>(score, INT32_MIN, INT32_MAX));
    if (::UITop* top = b->UITop.Get())
    {
        top->UpdateProgressBar(b->score);
        top->UpdateScoreAmount(b->score);
    }

    // The cell is this piece's until now; whatever takes it is made here.
    Node* cell = node.Get();
    const bool holds = cell && cell->item == this;
    if (next != ITEM_TYPE::NONE)
    {
        if (nextSound)
        {
            if (IsBombBreaker(next) || IsXBreaker(next))
                Sound(&AudioManager::BombBreakerAudio);
            else if (IsColRowBreaker(next))
                Sound(&AudioManager::ColRowBreakerAudio);
            else if (next == ITEM_TYPE::COOKIE_RAINBOW)
                Sound(&AudioManager::RainbowAudio);
        }
        if (holds) cell->GenerateItem(next);
    }
    else if (type >= ITEM_TYPE::CHOCOLATE_2_LAYER && type <= ITEM_TYPE::CHOCOLATE_6_LAYER)
    {
        if (holds) cell->GenerateItem(ItemType(Value(type) - 1)); // made at the cell's own position
    }
    else if (holds)
        cell->item.Reset();

    pv::Destroy(gameObject);
}

// ---- explosions -----------------------------------------------------------------------------

void Item::CookieExplosion()
{
    Sound(&AudioManager::CookieCrushAudio);
    SpawnEffect(CookieExplosionPath(color), gameObject->Position());
}

void Item::GingerbreadExplosion()
{
    Sound(&AudioManager::GingerbreadExplodeAudio);
    SpawnEffect(CookieExplosionPath(color), gameObject->Position());
}

void Item::MarshmallowExplosion()
{
    Sound(&AudioManager::MarshmallowExplodeAudio);
    SpawnEffect(Configure::MarshmallowExplosion(), gameObject->Position());
}

void Item::ChocolateExplosion()
{
    Sound(&AudioManager::ChocolateExplodeAudio);
    SpawnEffect(Configure::ChocolateExplosion(), gameObject->Position());
}

void Item::RockCandyExplosion()
{
    Sound(&AudioManager::RockCandyExplodeAudio);
    SpawnEffect(CookieExplosionPath(color), gameObject->Position());
    SpawnEffect(RockCandyShardsPath(color), gameObject->Position());
}

void Item::CollectibleExplosion()
{
    Sound(&AudioManager::CollectibleExplodeAudio);
}

void Item::RainbowExplosion()
{
    Sound(&AudioManager::RainbowExplodeAudio);
    SpawnEffect(Configure::RainbowExplosion(), gameObject->Position());
}

void Item::BombBreakerExplosion()
{
    Sound(&AudioManager::BombExplodeAudio);
    BombBreakerDestroy();
    SpawnEffect(BreakerExplosionPath(color), gameObject->Position() + Vector3{0, 0, -12});
}

void Item::XBreakerExplosion()
{
    Sound(&AudioManager::ColRowBreakerExplodeAudio);
    XBreakerDestroy();
    SpawnEffect(ColRowBreakerPath(color), gameObject->Position());
    SpawnBeam(*this, ColumnBreakerAnimationPath(color), 45);
    SpawnBeam(*this, ColumnBreakerAnimationPath(color), -45);
}

void Item::ColumnBreakerExplosion()
{
    Sound(&AudioManager::ColRowBreakerExplodeAudio);
    ColumnDestroy(-1);
    SpawnEffect(ColRowBreakerPath(color), gameObject->Position());
    SpawnBeam(*this, ColumnBreakerAnimationPath(color), 0);
}

void Item::RowBreakerExplosion()
{
    Sound(&AudioManager::ColRowBreakerExplodeAudio);
    RowDestroy(-1);
    SpawnEffect(ColRowBreakerPath(color), gameObject->Position());
    SpawnBeam(*this, ColumnBreakerAnimationPath(color), 90);
}

void Item::BigColumnBreakerExplosion()
{
    Sound(&AudioManager::ColRowBreakerExplodeAudio);
    const int j = node ? node->j : 0;
    ColumnDestroy(j - 1);
    ColumnDestroy(j);
    ColumnDestroy(j + 1);
    SpawnEffect(ColRowBreakerPath(color), gameObject->Position());
    SpawnBeam(*this, BigColumnBreakerAnimationPath(color), 0);
}

void Item::BigRowBreakerExplosion()
{
    Sound(&AudioManager::ColRowBreakerExplodeAudio);
    const int i = node ? node->i : 0;
    RowDestroy(i - 1);
    RowDestroy(i);
    RowDestroy(i + 1);
    SpawnEffect(ColRowBreakerPath(color), gameObject->Position());
    SpawnBeam(*this, BigColumnBreakerAnimationPath(color), 90);
}

void Item::CrossBreakerExplosion()
{
    Sound(&AudioManager::ColRowBreakerExplodeAudio);
    ColumnDestroy(-1);
    RowDestroy(-1);
    SpawnEffect(ColRowBreakerPath(color), gameObject->Position());
    SpawnBeam(*this, ColumnBreakerAnimationPath(color), 0);
    SpawnBeam(*this, ColumnBreakerAnimationPath(color), 90);
}

void Item::BombXBreakerExplosion()
{
    BombBreakerExplosion();
    XBreakerExplosion();
}

void Item::CrossXBreakerExplosion()
{
    CrossBreakerExplosion();
    XBreakerExplosion();
}

// ---- areas ----------------------------------------------------------------------------------

std::vector<Item*> Board::ItemAround(const Node* node) const
{
    std::vector<Item*> area;
    if (!node) return area;
    for (int i = node->i - 1; i <= node->i + 1; ++i)
        for (int j = node->j - 1; j <= node->j + 1; ++j)
            if (const Node* n = GetNode(i, j); n && n->item) area.push_back(n->item.Get());
    return area;
}

std::vector<Item*> Board::XCrossItems(const Node* node) const
{
    std::vector<Item*> area;
    if (!node) return area;
    auto add = [&](int i, int j)
    {
        if (const Node* n = GetNode(i, j); n && n->item) area.push_back(n->item.Get());
    };
    // Row by row from the top; in each row the cell on the left first.
    for (int i = 0; i < LevelRows(); ++i)
    {
        const int d = i - node->i;
        if (d == 0)
            add(i, node->j);
        else
        {
            add(i, node->j - std::abs(d));
            add(i, node->j + std::abs(d));
        }
    }
    return area;
}

std::vector<Item*> Board::ColumnItems(int column) const
{
    std::vector<Item*> area;
    for (int i = 0; i < LevelRows(); ++i)
        if (const Node* n = GetNode(i, column); n && n->item) area.push_back(n->item.Get());
    return area;
}

std::vector<Item*> Board::RowItems(int row) const
{
    std::vector<Item*> area;
    for (int j = 0; j < LevelColumns(); ++j)
        if (const Node* n = GetNode(row, j); n && n->item) area.push_back(n->item.Get());
    return area;
}

// A rainbow caught in an area first clears a colour drawn from the level's weights; pieces that
// are already clearing are left alone (the exploding piece is in its own area).
static void ClearArea(const std::vector<Item*>& area)
{
    for (Item* piece : area)
    {
        if (!piece || piece->destroying) continue;
        if (piece->type == ITEM_TYPE::COOKIE_RAINBOW && LevelLoader::instance)
            piece->DestroyItemsSameColor(LevelLoader::instance->RandomColor());
        piece->Destroy(false);
    }
}

void Item::BombBreakerDestroy()
{
    if (Board* b = board.Get()) ClearArea(b->ItemAround(node.Get()));
}

void Item::XBreakerDestroy()
{
    if (Board* b = board.Get()) ClearArea(b->XCrossItems(node.Get()));
}

void Item::ColumnDestroy(int col)
{
    Board* b = board.Get();
    if (!b || !node) return;
    ClearArea(b->ColumnItems(col == -1 ? node->j : col));
}

void Item::RowDestroy(int row)
{
    Board* b = board.Get();
    if (!b || !node) return;
    ClearArea(b->RowItems(row == -1 ? node->i : row));
}

// ---- a colour at a time ---------------------------------------------------------------------

void Item::DestroyItemsSameColor(int sameColor)
{
    Board* b = board.Get();
    if (!b) return;
    for (const Handle<Node>& cell : b->nodes)
        if (Item* piece = cell ? cell->item.Get() : nullptr; piece && piece->color == sameColor)
            b->sameColorList.push_back(piece);
    b->DestroySameColorList();
}

// Timed clears may overlap (a rainbow caught in a sweep starts another): the first one remembers
// the state the board was in and the last one gives it back, so a later one never takes
// DESTROYING_ITEMS for the state to return to.
void Board::BeginSweep(bool holdState)
{
    if (sweeping++ == 0) sweptState = state;
    // The bonus phase keeps its state: every piece it clears scores the bonus rate, whether a
    // timed clear is running or not.
    if (holdState && state != GAME_STATE::PRE_WIN_AUTO_PLAYING) state = GAME_STATE::DESTROYING_ITEMS;
}

void Board::EndSweep()
{
    // Whatever set another state meanwhile (the bonus phase, a popup) keeps it.
    if (--sweeping == 0 && state == GAME_STATE::DESTROYING_ITEMS) state = sweptState;
}

void Board::DestroySameColorList()
{
    StartCoroutine(StartDestroySameColorList());
}

Routine Board::StartDestroySameColorList()
{
    BeginSweep(true);
    co_await WaitFixedSeconds(0.1);
    // A second clear started meanwhile appends to the same list; the clearing guard keeps every
    // piece from being cleared twice.
    for (size_t k = 0; k < sameColorList.size(); ++k)
    {
        Item* piece = sameColorList[k].Get();
        if (!piece || piece->destroying) continue;
        SpawnEffect(Configure::RainbowExplosion(), piece->gameObject->Position());
        piece->Destroy(false);
        co_await WaitFixedSeconds(0.1);
    }
    sameColorList.clear();
    EndSweep();
    FindMatches();
}

void Item::ChangeItemsType(int sameColor, ITEM_TYPE changeToType)
{
    Board* b = board.Get();
    if (!b) return;
    for (const Handle<Node>& cell : b->nodes)
    {
        Item* piece = cell ? cell->item.Get() : nullptr;
        if (!piece || piece->color != sameColor || !piece->IsCookie()) continue;
        SpawnEffect(Configure::RainbowExplosion(), piece->gameObject->Position());
        if (IsColRowBreaker(changeToType))
            piece->ChangeToColRowBreaker(); // each its own orientation
        else if (IsBombBreaker(changeToType))
            piece->ChangeToBombBreaker();
        else if (IsXBreaker(changeToType))
            piece->ChangeToXBreaker();
        b->changingList.push_back(piece);
    }
    b->DestroyChangingList();
}

void Board::DestroyChangingList()
{
    StartCoroutine(StartDestroyChangingList());
}

Routine Board::StartDestroyChangingList()
{
    BeginSweep(true);
    co_await WaitFixedSeconds(0.5);
    // Every converted piece explodes on its own, the board falling and refilling after each.
    for (size_t k = 0; k < changingList.size(); ++k)
    {
        if (Item* piece = changingList[k].Get()) piece->Destroy(false);
        while (destroyingItems > 0) co_await WaitFixedSeconds(0.1);
        co_await WaitEndOfFixedStep();
        Drop();
        while (droppingItems > 0) co_await WaitFixedSeconds(0.1);
        co_await WaitEndOfFixedStep();
    }
    changingList.clear();
    EndSweep();
    FindMatches();
}

void Board::DoubleRainbowDestroy()
{
    StartCoroutine(DestroyWholeBoard());
}

Routine Board::DestroyWholeBoard()
{
    BeginSweep(false); // the state stays as it is
    for (int j = 0; j < LevelColumns(); ++j)
    {
        for (Item* piece : ColumnItems(j))
            if (piece->Destroyable())
            {
                SpawnEffect(Configure::RainbowExplosion(), piece->gameObject->Position());
                piece->Destroy(false);
            }
        co_await WaitFixedSeconds(0.2);
    }
    EndSweep();
    FindMatches();
}

// ---- the big breaker ------------------------------------------------------------------------

void Item::ChangeToBig()
{
    if (changing) return;
    changing = true;
    if (SpriteRenderer* s = Sprite())
    {
        s->sortingLayer = DrawingLayer::Effects;
        s->visibleInsideMask = false; // it grows over its neighbours and past the board's edge
    }
    Tweens::ScaleTo(gameObject, {2.5f, 2.5f, 0}, tuning::ChangingTime())
        .SetFixed()
        .OnComplete([this] { CompleteChangeToBig(); });
}

void Item::CompleteChangeToBig()
{
    Destroy(false); // its effect selects the big explosion
    if (Board* b = board.Get()) b->FindMatches();
}

// ---- combinations ---------------------------------------------------------------------------

void Item::RainbowDestroy(Item* thisItem, Item* otherItem)
{
    if (!thisItem || !otherItem || thisItem->IsCollectible() || otherItem->IsCollectible()) return;
    const bool thisRainbow = thisItem->type == ITEM_TYPE::COOKIE_RAINBOW;
    const bool otherRainbow = otherItem->type == ITEM_TYPE::COOKIE_RAINBOW;
    if (thisRainbow && otherRainbow)
    {
        if (Board* b = board.Get()) b->DoubleRainbowDestroy();
        thisItem->Destroy(false);
        otherItem->Destroy(false);
        return;
    }
    if (!thisRainbow && !otherRainbow) return;
    Item* rainbow = thisRainbow ? thisItem : otherItem;
    Item* other = thisRainbow ? otherItem : thisItem;
    if (other->IsCookie())
    {
        rainbow->DestroyItemsSameColor(other->color);
        rainbow->Destroy(false);
    }
    else if (IsBreaker(other->type))
    {
        rainbow->ChangeItemsType(other->color, other->type); // the breaker itself stays
        rainbow->Destroy(false);
    }
}

void Item::TwoColRowBreakerDestroy(Item* thisItem, Item* otherItem)
{
    if (!thisItem || !otherItem || !IsColRowBreaker(thisItem->type) || !IsColRowBreaker(otherItem->type))
        return;
    thisItem->effect = BREAKER_EFFECT::CROSS;
    otherItem->effect = BREAKER_EFFECT::NONE;
    thisItem->Destroy(false);
    otherItem->Destroy(false);
    if (Board* b = board.Get()) b->FindMatches();
}

void Item::TwoBombBreakerDestroy(Item* thisItem, Item* otherItem)
{
    if (!thisItem || !otherItem || !IsBombBreaker(thisItem->type) || !IsBombBreaker(otherItem->type)) return;
    thisItem->Destroy(false);
    otherItem->Destroy(false);
    if (Board* b = board.Get()) b->FindMatches();
}

void Item::TwoXBreakerDestory(Item* thisItem, Item* otherItem)
{
    if (!thisItem || !otherItem || !IsXBreaker(thisItem->type) || !IsXBreaker(otherItem->type)) return;
    thisItem->Destroy(false);
    otherItem->Destroy(false);
    if (Board* b = board.Get()) b->FindMatches();
}

void Item::ColRowBreakerAndBombBreakerDestroy(Item* thisItem, Item* otherItem)
{
    if (!thisItem || !otherItem) return;
    Item* stripe = nullptr;
    Item* bomb = nullptr;
    if (IsColRowBreaker(thisItem->type) && IsBombBreaker(otherItem->type))
        stripe = thisItem, bomb = otherItem;
    else if (IsBombBreaker(thisItem->type) && IsColRowBreaker(otherItem->type))
        stripe = otherItem, bomb = thisItem;
    else
        return;
    stripe->effect =
        IsColumnBreaker(stripe->type) ? BREAKER_EFFECT::BIG_COLUMN_BREAKER : BREAKER_EFFECT::BIG_ROW_BREAKER;
    bomb->type = GetCookie(bomb->type); // keeps its picture until the big explosion clears it
    stripe->ChangeToBig();
}

void Item::ColRowBreakerAndXBreakerDestroy(Item* thisItem, Item* otherItem)
{
    if (!thisItem || !otherItem) return;
    if (!(IsColRowBreaker(thisItem->type) && IsXBreaker(otherItem->type)) &&
        !(IsXBreaker(thisItem->type) && IsColRowBreaker(otherItem->type)))
        return;
    thisItem->effect = BREAKER_EFFECT::CROSS_X_BREAKER;
    otherItem->type = GetCookie(otherItem->type);
    thisItem->Destroy(false);
    otherItem->Destroy(false);
    if (Board* b = board.Get()) b->FindMatches();
}

void Item::BombBreakerAndXBreakerDestroy(Item* thisItem, Item* otherItem)
{
    if (!thisItem || !otherItem) return;
    if (!(IsBombBreaker(thisItem->type) && IsXBreaker(otherItem->type)) &&
        !(IsXBreaker(thisItem->type) && IsBombBreaker(otherItem->type)))
        return;
    thisItem->effect = BREAKER_EFFECT::BOMB_X_BREAKER;
    otherItem->type = GetCookie(otherItem->type);
    thisItem->Destroy(false);
    otherItem->Destroy(false);
    if (Board* b = board.Get()) b->FindMatches();
}
