// Node.h: one cell of the board: its row i and column j, its tile, and the optional waffle,
// piece and cage; the eight neighbour lookups; the piece creation that resolves the random
// placeholders of a level; the three cell predicates. The cell's layers are objects under the
// cell's object, referred to by weak handles. Later subsystems declare their cell operations here
// and define them with their own code. Look next: Board.h, Tile.h, match/Item.h.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/GameObject.h"
#include "vocabulary/Enums.h"

class Board;
class Cage;
class Item;
class Tile;
class Waffle;

class Node : public pv::Component
{
  public:
    Node() { receivesUpdates = false; }

    pv::Handle<Board> board;
    pv::Handle<Tile> tile;
    pv::Handle<Waffle> waffle;
    pv::Handle<Item> item;
    pv::Handle<Cage> cage;
    pv::Handle<pv::GameObject> ovenActive; // the highlight of a cell picked for the oven, or none
    int i = 0; // row, 0 at the top
    int j = 0; // column, 0 at the left

    // Neighbours; none outside the board.
    Node* LeftNeighbor() const;
    Node* RightNeighbor() const;
    Node* TopNeighbor() const;
    Node* BottomNeighbor() const;
    Node* TopLeftNeighbor() const;
    Node* TopRightNeighbor() const;
    Node* BottomLeftNeighbor() const;
    Node* BottomRightNeighbor() const;
    int OrderOnBoard() const;

    // Creates a piece of the type in this cell, drawing the colour of the random placeholders;
    // afterwards the new piece is the cell's item. NONE and unknown values create nothing.
    void GenerateItem(ITEM_TYPE type);
    void GenerateRandomCookie();
    void GenerateRandomGingerbread();
    void GenerateRandomRockCandy();
    // Creates the piece of a concrete type under this cell and makes it the cell's item;
    // nothing (and null) for NONE and the placeholders.
    Item* InstantiateItem(ITEM_TYPE type);

    // The tile is a light or dark tile.
    bool CanStoreItem() const;
    // The cell has a tile that is not a hole (pass-through cells included).
    bool CanGoThrough() const;
    // The cell can store a piece and every cell above it can be gone through and holds no piece
    // that cannot move.
    bool CanGenerateNewItem() const;

    // Matching (match/Matching.cpp). The pieces counted so far, by cell order, in the order
    // they were found.
    using CountedNodes = std::vector<std::pair<int, Item*>>;
    // Adds the flood of pieces of the colour from this cell (left then right for ROW, up then
    // down for COLUMN, this cell only for NONE).
    CountedNodes& FindMoreMatches(int color, CountedNodes& countedNodes, FIND_DIRECTION direction);
    // The horizontal line through this cell when it has at least matches pieces, otherwise the
    // vertical one, otherwise empty; nothing when the cell holds no piece that can match.
    std::optional<std::vector<Item*>> FindMatches(FIND_DIRECTION direction, int matches);

    // Obstacles (play/Obstacles.cpp): the waffle loses a layer when a piece that can wear it
    // down starts clearing here; the cage breaks instead of its piece clearing.
    void WaffleExplode();
    void CageExplode();

    // Boosters (play/BoosterEffects.cpp): the highlight of a cell picked for the oven.
    void AddOvenBoosterActive();
    void RemoveOvenBoosterActive();

    // Gravity (match/Gravity.cpp): where a diagonal slide into this empty cell comes from, and
    // its way points from this cell back up to the cell beside the source.
    Node* GetSourceNode();
    std::vector<pv::Vector3> GetMovePath();
};
