// Item.cpp: the same-colour conversions between the families, the type the level file gave its
// cell, the recolouring of the new board's no-match pass and the random special piece of the
// bonus phase (whether a piece can move is in Swap.cpp). Look next: Swap.cpp, Destroy.cpp.
#include "board/Item.h"

#include "board/Board.h"
#include "board/Node.h"
#include "board/Prefabs.h"
#include "level/LevelLoader.h"
#include "platform/Engine.h"
#include "platform/Render.h"

namespace
{

using ItemTypes::Within;

// Colour 1 to 6 of a plain piece, a column, row or bomb breaker or an X breaker; 0 otherwise.
int FamilyColor(ITEM_TYPE t)
{
    if (Within(t, ITEM_TYPE::COOKIE_1, ITEM_TYPE::COOKIE_6_BOMB_BREAKER)) return (Value(t) + 1) / 4;
    if (Within(t, ITEM_TYPE::COOKIE_1_X_BREAKER, ITEM_TYPE::COOKIE_6_X_BREAKER))
        return Value(t) - Value(ITEM_TYPE::COOKIE_1_X_BREAKER) + 1;
    return 0;
}

// Member k (0 plain, 1 column, 2 row, 3 bomb) of the colour's family of four.
ITEM_TYPE InFamily(ITEM_TYPE t, int k)
{
    const int c = FamilyColor(t);
    return c == 0 ? ITEM_TYPE::NONE : ItemType(4 * c - 1 + k);
}

} // namespace

// ---- conversions ----------------------------------------------------------------------------

ITEM_TYPE Item::GetCookie(ITEM_TYPE t)
{
    return InFamily(t, 0);
}
ITEM_TYPE Item::GetColumnBreaker(ITEM_TYPE t)
{
    return InFamily(t, 1);
}
ITEM_TYPE Item::GetRowBreaker(ITEM_TYPE t)
{
    return InFamily(t, 2);
}
ITEM_TYPE Item::GetBombBreaker(ITEM_TYPE t)
{
    return InFamily(t, 3);
}
ITEM_TYPE Item::GetXBreaker(ITEM_TYPE t)
{
    const int c = FamilyColor(t);
    return c == 0 ? ITEM_TYPE::NONE : ItemType(Value(ITEM_TYPE::COOKIE_1_X_BREAKER) + c - 1);
}

ITEM_TYPE Item::GetColRowBreaker(ITEM_TYPE t, pv::Vector3 v)
{
    return std::fabs(v.x) > std::fabs(v.y) ? GetRowBreaker(t) : GetColumnBreaker(t);
}

ITEM_TYPE Item::OriginCookieType() const
{
    const Node* cell = node.Get();
    const Board* b = board.Get();
    if (!cell || !b || !LevelLoader::instance) return ITEM_TYPE::NONE;
    const auto& layer = LevelLoader::instance->itemLayerData;
    const int order = b->NodeOrder(cell->i, cell->j);
    return order >= 0 && order < static_cast<int>(layer.size()) ? layer[static_cast<size_t>(order)]
                                                                : ITEM_TYPE::NONE;
}

// ---- pictures -------------------------------------------------------------------------------

pv::SpriteRenderer* Item::Sprite() const
{
    return gameObject ? gameObject->GetComponent<pv::SpriteRenderer>() : nullptr;
}

void Item::SetPicture(ITEM_TYPE pictureType)
{
    if (pv::SpriteRenderer* s = Sprite())
        if (std::string path = ItemPrefab(pictureType); !path.empty()) s->picture = std::move(path);
}

// ---- recolouring ----------------------------------------------------------------------------

void Item::GenerateColor(int except)
{
    const LevelLoader* level = LevelLoader::instance;
    const Node* cell = node.Get();
    if (!level || !cell) return;
    auto colorAt = [](const Node* n) { return n && n->item ? n->item->color : -1; };
    const int above = colorAt(cell->TopNeighbor()), left = colorAt(cell->LeftNeighbor()),
              right = colorAt(cell->RightNeighbor());
    std::vector<int> candidates;
    for (int c : level->usingColors)
        if (c != except && c != above && c != left && c != right) candidates.push_back(c);
    // With four colours or fewer the neighbours can use them all: then any colour but except,
    // and on a one-colour level the one colour there is.
    if (candidates.empty())
        for (int c : level->usingColors)
            if (c != except) candidates.push_back(c);
    if (candidates.empty()) candidates = level->usingColors;
    if (candidates.empty()) return;
    color = candidates[static_cast<size_t>(pv::Random::Range(0, static_cast<int>(candidates.size())))];
    ChangeSpriteAndType(color);
}

void Item::ChangeSpriteAndType(int itemColor)
{
    if (itemColor < 1 || itemColor > 6) return;
    type = ItemType(4 * itemColor - 1);
    SetPicture(type);
}

void Item::SetRandomNextType()
{
    if (!IsCookie()) return;
    next = ItemType(Value(type) + 1 + pv::Random::Range(0, 3));
}
