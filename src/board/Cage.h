// Cage.h: the cage over a cell's piece; while it stands the piece cannot move. It sits on the
// cell's "Cage" object; Node.h holds the cell, Board.cpp builds it.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "vocabulary/Enums.h"

class Node;

class Cage : public pv::Component
{
  public:
    Cage() { receivesUpdates = false; }
    CAGE_TYPE type = CAGE_TYPE::NONE;
    pv::Handle<Node> node;
};
