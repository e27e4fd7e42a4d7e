// Item.cpp: the predicates of a piece. The swap, the recolouring and the rest of the piece's
// own behaviour join them here.
#include "match/Item.h"

#include "board/Cage.h"
#include "board/Node.h"

bool Item::Movable() const
{
    const int t = Value(type);
    if (t >= Value(ITEM_TYPE::CHOCOLATE_1_LAYER) && t <= Value(ITEM_TYPE::CHOCOLATE_6_LAYER)) return false;
    if (t >= Value(ITEM_TYPE::ROCK_CANDY_1) && t <= Value(ITEM_TYPE::ROCK_CANDY_6)) return false;
    if (const Node* cell = node.Get())
        if (const Cage* cage = cell->cage.Get(); cage && cage->type == CAGE_TYPE::CAGE_1) return false;
    return true;
}
