// Cascade.cpp: the start of the cascade after an accepted swap, and when the board is still.
// Until clearing and gravity land, a cascade routine only holds the board for the pause at its
// end and then releases the swap lock, as the full routine's last step does; a combination of
// two special pieces only starts one. Look next: Swap.cpp.
#include "board/Board.h"
#include "match/Item.h"
#include "platform/Engine.h"

using namespace pv;

void Board::FindMatches()
{
    StartCoroutine(DestroyMatches());
}

Routine Board::DestroyMatches()
{
    matching += 1;
    co_await WaitEndOfFrame();
    matching -= 1;
    co_await WaitSeconds(0.2);
    lockSwap = false;
}

bool Board::IsStill() const
{
    if (destroyingItems != 0 || droppingItems != 0 || flyingItems != 0 || matching != 0) return false;
    if (state == GAME_STATE::WAITING_USER_SWAP) return !lockSwap;
    return hooks.FinalPopupOpened(*this);
}

// ---- combinations ---------------------------------------------------------------------------

namespace
{

bool IsColRowBreaker(ITEM_TYPE t)
{
    return Item::IsColumnBreaker(t) || Item::IsRowBreaker(t);
}

// Each combination acts only on its own pair of kinds (in either order where the game says so).
void Combine(Item* thisItem, Item* otherItem, bool (*first)(ITEM_TYPE), bool (*second)(ITEM_TYPE),
             bool eitherOrder)
{
    if (!thisItem || !otherItem) return;
    const bool pair = (first(thisItem->type) && second(otherItem->type)) ||
                      (eitherOrder && second(thisItem->type) && first(otherItem->type));
    if (pair)
        if (Board* b = thisItem->board.Get()) b->FindMatches();
}

bool IsRainbow(ITEM_TYPE t)
{
    return t == ITEM_TYPE::COOKIE_RAINBOW;
}

bool IsCookieOrBreakerOrRainbow(ITEM_TYPE t)
{
    return IsRainbow(t) || Item::IsBreaker(t) || Item::GetCookie(t) == t;
}

} // namespace

void Item::RainbowDestroy(Item* thisItem, Item* otherItem)
{
    if (thisItem && otherItem && (thisItem->IsCollectible() || otherItem->IsCollectible())) return;
    Combine(thisItem, otherItem, IsRainbow, IsCookieOrBreakerOrRainbow, true);
}
void Item::TwoColRowBreakerDestroy(Item* thisItem, Item* otherItem)
{
    Combine(thisItem, otherItem, IsColRowBreaker, IsColRowBreaker, false);
}
void Item::TwoBombBreakerDestroy(Item* thisItem, Item* otherItem)
{
    Combine(thisItem, otherItem, IsBombBreaker, IsBombBreaker, false);
}
void Item::TwoXBreakerDestory(Item* thisItem, Item* otherItem)
{
    Combine(thisItem, otherItem, IsXBreaker, IsXBreaker, false);
}
void Item::ColRowBreakerAndBombBreakerDestroy(Item* thisItem, Item* otherItem)
{
    Combine(thisItem, otherItem, IsColRowBreaker, IsBombBreaker, true);
}
void Item::ColRowBreakerAndXBreakerDestroy(Item* thisItem, Item* otherItem)
{
    Combine(thisItem, otherItem, IsColRowBreaker, IsXBreaker, true);
}
void Item::BombBreakerAndXBreakerDestroy(Item* thisItem, Item* otherItem)
{
    Combine(thisItem, otherItem, IsBombBreaker, IsXBreaker, true);
}
