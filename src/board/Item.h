// Item.h: one piece on the board (a plain piece, a special piece, a blocker, a gingerbread piece
// or a collectible). The component sits on the piece's scene object, made from the template of
// its type; its cell refers to it by a weak handle. The header sits with the board, which makes
// the pieces; it declares the piece's fields and operations, each defined with the subsystem
// that owns it: match/Item.cpp (conversions, recolouring; the type predicates are inline below),
// match/Swap.cpp (movability, the player's swap), match/Matching.cpp (in-place special pieces),
// match/Destroy.cpp (clearing, explosions, combinations), match/Gravity.cpp (falls),
// play/GingerbreadAndCollectibles.cpp (turning into a gingerbread). Look next: Board.h.
#pragma once

#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "vocabulary/Enums.h"

class Board;
class Node;
namespace pv
{
class SpriteRenderer;
}

class Item : public pv::Component
{
  public:
    // The board runs the drag step of the pieces being dragged; pieces need no Update of their own.
    Item() { receivesUpdates = false; }

    pv::Handle<Board> board;
    pv::Handle<Node> node; // the cell whose item this piece is
    ITEM_TYPE type = ITEM_TYPE::NONE;
    int color = 0; // 1 to 6; a collectible's number 1 to 20; 0 for rainbow and blockers

    ITEM_TYPE next = ITEM_TYPE::NONE; // the special piece that takes this cell when the clearing ends
    BREAKER_EFFECT effect = BREAKER_EFFECT::NORMAL;
    bool drag = false;
    bool nextSound = true;
    bool destroying = false;
    bool dropping = false;
    bool changing = false;
    pv::Vector3 mousePostion;  // pointer position when the drag started
    pv::Vector3 deltaPosition; // mousePostion minus the pointer, until a direction is decided
    pv::Vector3 swapDirection; // zero until a direction is decided
    pv::Handle<Node> neighborNode;
    pv::Handle<Item> swapItem;
    std::vector<pv::Vector3> dropPath; // way points of a diagonal fall; empty for a straight one
    pv::Vector3 dropEnd;               // where the fall under way ends (while dropping)

    // ---- predicates (inline below; Movable in Swap.cpp) and same-colour conversions (Item.cpp) ----
    bool IsCookie() const;
    static bool IsCookie(ITEM_TYPE t);
    bool IsGingerbread() const;
    bool IsMarshmallow() const;
    bool IsChocolate() const;
    bool IsRockCandy() const;
    bool IsCollectible() const;
    static bool IsColumnBreaker(ITEM_TYPE t);
    static bool IsRowBreaker(ITEM_TYPE t);
    static bool IsBombBreaker(ITEM_TYPE t);
    static bool IsXBreaker(ITEM_TYPE t);
    static bool IsBreaker(ITEM_TYPE t);
    bool Destroyable() const;
    bool Matchable() const;
    // Every type except chocolate and rock candy, and only while the cell has no cage.
    bool Movable() const;
    // The same colour in another family; NONE for types outside the four colour families and X.
    static ITEM_TYPE GetCookie(ITEM_TYPE t);
    static ITEM_TYPE GetColumnBreaker(ITEM_TYPE t);
    static ITEM_TYPE GetRowBreaker(ITEM_TYPE t);
    static ITEM_TYPE GetBombBreaker(ITEM_TYPE t);
    static ITEM_TYPE GetXBreaker(ITEM_TYPE t);
    // A row breaker when |v.x| > |v.y|, otherwise a column breaker.
    static ITEM_TYPE GetColRowBreaker(ITEM_TYPE t, pv::Vector3 v);
    // The type the level file put into this piece's cell.
    ITEM_TYPE OriginCookieType() const;

    // ---- the swap (Swap.cpp) ----
    static pv::Vector3 GetMousePosition();
    // The per-frame drag step of a piece whose drag is set.
    void DragStep();
    void SwapDirection(pv::Vector3 delta);
    bool CheckHelpSwapable(SWAP_DIRECTION direction) const;
    void Swap(bool forced);
    void OnStartSwap();
    void OnCompleteSwap(bool forced);
    void SwapItem();
    void SwapBack();
    void OnStartSwapBack();
    void OnCompleteSwapBack();
    void SwapItemBack();
    void Reset();

    // ---- recolouring and random specials (Item.cpp) ----
    void GenerateColor(int except);
    void ChangeSpriteAndType(int itemColor);
    void SetRandomNextType();

    // ---- special pieces in place (Matching.cpp) ----
    void ChangeToRainbow();
    void ChangeToBombBreaker();
    void ChangeToXBreaker();
    void ChangeToColRowBreaker();

    // ---- clearing (Destroy.cpp) ----
    void Destroy(bool forced);
    void OnStartDestroy();
    void OnCompleteDestroy();
    pv::Routine ResetDestroying();
    void CookieExplosion();
    void GingerbreadExplosion();
    void MarshmallowExplosion();
    void ChocolateExplosion();
    void RockCandyExplosion();
    void CollectibleExplosion();
    void BombBreakerExplosion();
    void XBreakerExplosion();
    void RainbowExplosion();
    void ColumnBreakerExplosion();
    void RowBreakerExplosion();
    void BigColumnBreakerExplosion();
    void BigRowBreakerExplosion();
    void CrossBreakerExplosion();
    void BombXBreakerExplosion();
    void CrossXBreakerExplosion();
    void BombBreakerDestroy();
    void XBreakerDestroy();
    // -1 means this piece's own column (row).
    void ColumnDestroy(int col);
    void RowDestroy(int row);
    void DestroyItemsSameColor(int color);
    void ChangeItemsType(int color, ITEM_TYPE changeToType);
    void ChangeToBig();
    void CompleteChangeToBig();
    // The combinations of two special pieces swapped together (dragged piece, partner); each
    // acts only on its own pair of kinds.
    void RainbowDestroy(Item* thisItem, Item* otherItem);
    void TwoColRowBreakerDestroy(Item* thisItem, Item* otherItem);
    void TwoBombBreakerDestroy(Item* thisItem, Item* otherItem);
    void TwoXBreakerDestory(Item* thisItem, Item* otherItem);
    void ColRowBreakerAndBombBreakerDestroy(Item* thisItem, Item* otherItem);
    void ColRowBreakerAndXBreakerDestroy(Item* thisItem, Item* otherItem);
    void BombBreakerAndXBreakerDestroy(Item* thisItem, Item* otherItem);

    // ---- gingerbread (play/GingerbreadAndCollectibles.cpp) ----
    // Turns this piece into the gingerbread check, unless it is one already or a gingerbread
    // stands right above it.
    void ChangeToGingerbread(ITEM_TYPE check);

    // ---- falling (Gravity.cpp) ----
    void Drop();
    void OnStartDrop();
    void OnCompleteDrop();

    // The piece's picture.
    pv::SpriteRenderer* Sprite() const;
    void SetPicture(ITEM_TYPE pictureType);
};

// ---- the type predicates, inline: the match engine asks them of every cell many times a move ----

namespace ItemTypes
{
constexpr bool Within(ITEM_TYPE t, ITEM_TYPE first, ITEM_TYPE last)
{
    return t >= first && t <= last;
}
} // namespace ItemTypes

inline bool Item::IsCookie(ITEM_TYPE t)
{
    return ItemTypes::Within(t, ITEM_TYPE::COOKIE_1, ITEM_TYPE::COOKIE_6_BOMB_BREAKER) &&
           (Value(t) + 1) % 4 == 0;
}
inline bool Item::IsCookie() const
{
    return IsCookie(type);
}
inline bool Item::IsGingerbread() const
{
    return ItemTypes::Within(type, ITEM_TYPE::GINGERBREAD_1, ITEM_TYPE::GINGERBREAD_6);
}
inline bool Item::IsMarshmallow() const
{
    return type == ITEM_TYPE::MARSHMALLOW;
}
inline bool Item::IsChocolate() const
{
    return ItemTypes::Within(type, ITEM_TYPE::CHOCOLATE_1_LAYER, ITEM_TYPE::CHOCOLATE_6_LAYER);
}
inline bool Item::IsRockCandy() const
{
    return ItemTypes::Within(type, ITEM_TYPE::ROCK_CANDY_1, ITEM_TYPE::ROCK_CANDY_6);
}
inline bool Item::IsCollectible() const
{
    return ItemTypes::Within(type, ITEM_TYPE::COLLECTIBLE_1, ITEM_TYPE::COLLECTIBLE_20);
}
inline bool Item::IsColumnBreaker(ITEM_TYPE t)
{
    return ItemTypes::Within(t, ITEM_TYPE::COOKIE_1, ITEM_TYPE::COOKIE_6_BOMB_BREAKER) &&
           (Value(t) + 1) % 4 == 1;
}
inline bool Item::IsRowBreaker(ITEM_TYPE t)
{
    return ItemTypes::Within(t, ITEM_TYPE::COOKIE_1, ITEM_TYPE::COOKIE_6_BOMB_BREAKER) &&
           (Value(t) + 1) % 4 == 2;
}
inline bool Item::IsBombBreaker(ITEM_TYPE t)
{
    return ItemTypes::Within(t, ITEM_TYPE::COOKIE_1, ITEM_TYPE::COOKIE_6_BOMB_BREAKER) &&
           (Value(t) + 1) % 4 == 3;
}
inline bool Item::IsXBreaker(ITEM_TYPE t)
{
    return ItemTypes::Within(t, ITEM_TYPE::COOKIE_1_X_BREAKER, ITEM_TYPE::COOKIE_6_X_BREAKER);
}
inline bool Item::IsBreaker(ITEM_TYPE t)
{
    return IsColumnBreaker(t) || IsRowBreaker(t) || IsBombBreaker(t) || IsXBreaker(t);
}
inline bool Item::Destroyable() const
{
    return !IsCollectible();
}
namespace ItemTypes
{
constexpr bool Matchable(ITEM_TYPE t)
{
    return t != ITEM_TYPE::COOKIE_RAINBOW && t != ITEM_TYPE::MARSHMALLOW &&
           !Within(t, ITEM_TYPE::CHOCOLATE_1_LAYER, ITEM_TYPE::CHOCOLATE_6_LAYER) &&
           !Within(t, ITEM_TYPE::ROCK_CANDY_1, ITEM_TYPE::ROCK_CANDY_6) &&
           !Within(t, ITEM_TYPE::COLLECTIBLE_1, ITEM_TYPE::COLLECTIBLE_20);
}
// The answer for each type, looked up: the board's scans ask it of every cell.
inline constexpr auto kMatchable = []
{
    std::array<bool, kItemTypeCount> table{};
    for (int t = 0; t < kItemTypeCount; ++t)
        table[static_cast<size_t>(t)] = Matchable(static_cast<ITEM_TYPE>(t));
    return table;
}();
} // namespace ItemTypes

inline bool Item::Matchable() const
{
    const auto t = static_cast<unsigned>(Value(type));
    return t < ItemTypes::kMatchable.size() ? ItemTypes::kMatchable[t] : ItemTypes::Matchable(type);
}

// The swap end's test: a rainbow with a plain piece, a breaker or a rainbow (the rainbow dragged),
// a plain piece or breaker dragged onto a rainbow, or two breakers of any kinds.
bool IsSpecialCombination(ITEM_TYPE dragged, ITEM_TYPE partner);
inline bool IsSpecialCombination(const Item& dragged, const Item& partner)
{
    return IsSpecialCombination(dragged.type, partner.type);
}
// The two pieces trade cells and scene parents; their pictures stay where they are (Swap.cpp).
void TradeCells(Item& a, Item& b);
