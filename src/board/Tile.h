// Tile.h: a cell's background tile and the border pieces that trace the board's outline around
// it. It sits on the cell's "Tile" object; the border pieces are its children. Look next:
// Node.h, Board.h.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "vocabulary/Enums.h"

class Node;

class Tile : public pv::Component
{
  public:
    Tile() { receivesUpdates = false; }

    TILE_TYPE type = TILE_TYPE::NONE;
    pv::Handle<Node> node;
    float borderPosition = 0.55f; // from the tile's centre to its border pieces

    // Puts a border piece on every side of a playable tile whose neighbour is not playable:
    // top, bottom, left, right, in that order.
    void SetBorder();
    void SetBorderTop();
    void SetBorderBottom();
    void SetBorderLeft();
    void SetBorderRight();
    // True when check exists and is a playable cell (a light or dark tile).
    static bool TileNode(const Node* check);

  private:
    // Puts the border piece of one side when the neighbour there is not playable. The piece's
    // name tells how the frame turns at both ends of the side: a bevel where the board goes on
    // diagonally, a straight run where it goes on along the side, a rounded corner otherwise.
    void PlaceBorder(const std::string& folder, const std::string& side, pv::Vector3 offset,
                     const Node* outside, const Node* startDiagonal, const Node* start,
                     const Node* endDiagonal, const Node* end);
};
