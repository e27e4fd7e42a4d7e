// Waffle.h: the waffle layer of a cell, one to three layers deep, drawn under the piece. It sits
// on the cell's "Waffle" object; Node.h holds the cell, Board.cpp builds it.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "vocabulary/Enums.h"

class Node;

class Waffle : public pv::Component
{
  public:
    Waffle() { receivesUpdates = false; }
    WAFFLE_TYPE type = WAFFLE_TYPE::NONE;
    pv::Handle<Node> node;
};
