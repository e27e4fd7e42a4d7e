// Item.h: one piece on the board (a plain piece, a special piece, a blocker, a gingerbread piece
// or a collectible). The component sits on the piece's scene object, made from the template of
// its type; its cell refers to it by a weak handle. This header declares the piece's fields and
// operations; they are defined with the subsystem that owns them (board/Node.cpp creates pieces,
// match/Item.cpp holds the predicates). Look next: board/Node.h.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "vocabulary/Enums.h"

class Board;
class Node;

class Item : public pv::Component
{
  public:
    pv::Handle<Board> board;
    pv::Handle<Node> node; // the cell whose item this piece is
    ITEM_TYPE type = ITEM_TYPE::NONE;
    int color = 0; // 1 to 6; a collectible's number 1 to 20; 0 for rainbow and blockers

    // Every type except chocolate and rock candy, and only while the cell has no cage.
    bool Movable() const;
};
