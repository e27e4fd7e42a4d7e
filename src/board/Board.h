// Board.h: the play scene's board: the grid of cells, its geometry and lookups, and its
// construction from the loaded level. This header declares the fields and operations the game
// names for the board; each is defined with the subsystem that owns it (Board.cpp here for the
// grid and its construction; the turn flow, matching, gravity, hints and boosters add theirs).
// Look next: Node.h, level/LevelLoader.h, PlayScene.h.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

class Item;
class Node;

class Board : public pv::Component
{
  public:
    // Loads the level when the play scene was opened without a chosen one.
    void Awake() override;
    // Builds the grid.
    void Start() override;

    std::vector<pv::Handle<Node>> nodes; // W x H cells in index order
    std::vector<pv::Handle<Item>> hintItems;
    pv::Vector3 firstNodePosition; // the position of cell (0, 0); zero until first computed

    // Construction, in the order GenerateBoard runs the steps.
    void GenerateBoard();
    void GenerateTileLayer();
    void GenerateTileBorder();
    void GenerateWaffleLayer();
    void GenerateItemLayer();
    void GenerateCageLayer();
    void GenerateCollectibleBoxByColumn();
    void GenerateCollectibleBoxByNode();

    // Geometry: cells are 0.96 units square, the grid centred on x = 0 and y = -1, row 0 on top.
    float NodeSize() const { return 0.96f; }
    pv::Vector3 CalculateFirstNodePosition();
    pv::Vector3 NodeLocalPosition(int i, int j);
    int NodeOrder(int i, int j) const;
    // The cell, or none outside the board.
    Node* GetNode(int row, int column) const;
    // Scene position of the first piece in column j at row i or below; zero when there is none.
    pv::Vector3 ColumnFirstItemPosition(int i, int j) const;
    // The piece of every cell in index order, an empty handle where a cell has none.
    std::vector<pv::Handle<Item>> GetListItems() const;

  private:
    bool firstNodePositionKnown = false;
    void PlaceCollectibleBox(Node* node);
};
