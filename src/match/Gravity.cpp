// Gravity.cpp: after a clearing the pieces fall straight down, new pieces fill the cells that can
// be reached from the top, pieces slide diagonally into cells that cannot, and every piece not in
// its cell is animated there. The bookkeeping (which cell holds which piece) is final before any
// animation starts; the animations only follow, at dropTime seconds per cell, and
// `droppingItems` counts them. Look next: Cascade.cpp, which waits for them.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <utility>

#include "board/Board.h"
#include "board/Item.h"
#include "board/Node.h"
#include "board/Tile.h"
#include "level/LevelLoader.h"
#include "match/Tuning.h"
#include "platform/Engine.h"
#include "presentation/AudioManager.h"

using namespace pv;

namespace
{

int Columns()
{
    return LevelLoader::instance ? LevelLoader::instance->column : 0;
}
int Rows()
{
    return LevelLoader::instance ? LevelLoader::instance->row : 0;
}

// A piece at this place is at rest in the cell at target.
bool AtCell(Vector3 at, Vector3 target)
{
    return std::fabs(at.x - target.x) <= 0.1f && std::fabs(at.y - target.y) <= 0.1f;
}

// Made once: every fall is named.
const std::string kDropTween = "drop";

} // namespace

// The grid as GetNode finds it, for a drop's steps: the board's table of its cells, each cell's
// piece read anew.
struct Board::FallGrid
{
    int rows = 0, columns = 0; // the grid as built
    FallCell* cells = nullptr;
    bool gaps = false; // the refill left a cell that stores a piece without one

    void Read(Board& b)
    {
        rows = b.gridRows;
        columns = b.gridColumns;
        const size_t count = static_cast<size_t>(std::max(0, rows * columns));
        if (b.fallCells.size() != count) Lay(b, count);
        cells = b.fallCells.data();
        for (FallCell& c : b.fallCells) c.piece = c.node ? c.node->item.Get() : nullptr;
        gaps = false;
    }
    // Each cell's node and tile, once for the grid.
    void Lay(Board& b, size_t count)
    {
        std::vector<FallCell>& table = b.fallCells;
        table.assign(count, FallCell{});
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j)
            {
                Node* n = b.GetNode(i, j);
                if (!n) continue;
                FallCell& c = table[static_cast<size_t>(i * columns + j)];
                const Tile* t = n->tile.Get();
                c.node = n;
                c.store = t && (t->type == TILE_TYPE::LIGHT_TILE || t->type == TILE_TYPE::DARD_TILE);
                c.through = t && t->type != TILE_TYPE::NONE;
                c.pass = t && t->type == TILE_TYPE::PASS_THROUGH;
            }
    }
    // The cell GetNode(i, j) finds, or none.
    FallCell* At(int i, int j)
    {
        if (i < 0 || j < 0 || i >= rows || j >= columns) return nullptr;
        FallCell* c = &cells[static_cast<size_t>(i * columns + j)];
        return c->node ? c : nullptr;
    }
    // Within the grid as built; a cell without a node where GetNode finds none.
    FallCell& Cell(int i, int j) { return cells[static_cast<size_t>(i * columns + j)]; }
    // The same, on a copy of the table's place and width that the steps' writes through pieces
    // and nodes cannot be taken to change.
    struct Cells
    {
        FallCell* table;
        int stride;
        FallCell& operator()(int i, int j) const { return table[static_cast<size_t>(i * stride + j)]; }
    };
    Cells Walk() const { return {cells, columns}; }

    // The piece leaves its cell for the target in the bookkeeping; its picture stays where it is.
    static void Relocate(Item& piece, FallCell& from, FallCell& to)
    {
        assert(from.node->item.Get() == &piece);
        to.node->item = std::move(from.node->item); // the cell's handle of the piece
        piece.gameObject->SetParent(to.node->gameObject, true);
        piece.node = to.node;
        from.node->item.Reset();
        to.piece = &piece;
        from.piece = nullptr;
    }
};

void Board::Drop()
{
    FallGrid grid;
    grid.Read(*this);
    SetDropTargets(grid);
    GenerateNewItems(grid, Vector3::zero());
    if (grid.gaps) Move(grid); // the slides fill only the cells the refill could not reach
    DropItems(grid);
}

void Board::SetDropTargets()
{
    FallGrid grid;
    grid.Read(*this);
    SetDropTargets(grid);
}

void Board::GenerateNewItems(bool IsDrop, Vector3 pos)
{
    FallGrid grid;
    grid.Read(*this);
    GenerateNewItems(grid, pos);
    (void)IsDrop; // both callers drop the new pieces
}

void Board::Move()
{
    FallGrid grid;
    grid.Read(*this);
    Move(grid);
}

void Board::DropItems()
{
    FallGrid grid;
    grid.Read(*this);
    DropItems(grid);
}

// ---- straight falls -------------------------------------------------------------------------

void Board::SetDropTargets(FallGrid& grid)
{
    const FallGrid::Cells cellAt = grid.Walk();
    // The level's cells within the grid as built: GetNode finds none past it.
    const int rows = std::min(Rows(), grid.rows), columns = std::min(Columns(), grid.columns);
    for (int j = 0; j < columns; ++j)
    {
        // Walking up the column, the cell below is the one just looked at.
        FallCell* below = grid.At(Rows(), j);
        for (int i = rows - 1; i >= 0; --i)
        {
            // Only a piece with an open cell right below it falls: that is asked first, as it
            // rules out most cells.
            FallCell* cell = &cellAt(i, j);
            FallCell* const under = below;
            below = cell->node ? cell : nullptr;
            Item* piece = cell->piece;
            if (!piece) continue;
            if (!under || under->piece || !under->through || !piece->Movable()) continue;
            FallCell* target = under;
            for (int r = i + 2; r < grid.rows; ++r)
            {
                FallCell* n = &cellAt(r, j);
                if (!n->node || !n->through) break;
                if (const Item* other = n->piece)
                {
                    if (!other->Movable()) break;
                    continue;
                }
                if (n->store) target = n;
            }
            // A pass-through cell as the only candidate holds nothing: the piece stays.
            if (!target->piece && target->store) FallGrid::Relocate(*piece, *cell, *target);
        }
    }
}

// ---- refill ---------------------------------------------------------------------------------

void Board::GenerateNewItems(FallGrid& grid, Vector3 pos)
{
    const FallGrid::Cells cellAt = grid.Walk();
    const LevelLoader* level = LevelLoader::instance;
    bool marshmallowMade = false; // at most one per call
    // The level's size, read once: making a piece does not change it.
    // The level's cells within the grid as built: GetNode finds none past it.
    const int rows = std::min(Rows(), grid.rows), columns = std::min(Columns(), grid.columns);
    // Node::CanGenerateNewItem on the table: the cell stores a piece, and every cell above it can
    // be gone through and holds no piece that cannot move.
    auto canGenerate = [&cellAt](const FallCell& cell, int i, int j)
    {
        if (!cell.store) return false;
        for (int r = i - 1; r >= 0; --r)
        {
            const FallCell& above = cellAt(r, j);
            if (!above.node || !above.through) return false;
            if (const Item* piece = above.piece; piece && !piece->Movable()) return false;
        }
        return true;
    };
    for (int j = 0; j < columns; ++j)
    {
        int lowest = -1; // the row of the first (lowest) cell filled in this column
        int passThrough = 0;
        for (const FallCell* n = grid.At(0, j); n && n->pass; n = grid.At(n->node->i + 1, j)) ++passThrough;
        for (int i = rows - 1; i >= 0; --i)
        {
            FallCell* cell = &cellAt(i, j);
            if (!cell->node || cell->piece) continue;
            if (!canGenerate(*cell, i, j))
            {
                grid.gaps = grid.gaps || cell->store;
                continue;
            }
            std::vector<ITEM_TYPE> collectibles;
            if (i == 0) collectibles = CheckGenerateCollectible();
            const auto& markers = level ? level->collectibleGenerateMarkers : std::vector<int>();
            const bool collectibleSpawn =
                !collectibles.empty() &&
                (markers.empty() || std::find(markers.begin(), markers.end(), j) != markers.end());

            ITEM_TYPE type = ITEM_TYPE::COOKIE_RAMDOM;
            if (collectibleSpawn && Random::Range(0, 2) == 1)
                type = collectibles[static_cast<size_t>(
                    Random::Range(0, static_cast<int>(collectibles.size())))];
            else if (!marshmallowMade && CheckGenerateMarshmallow() && Random::Range(0, 2) == 1)
            {
                type = ITEM_TYPE::MARSHMALLOW;
                marshmallowMade = true;
            }
            cell->node->GenerateItem(type);
            Item* piece = cell->node->item.Get();
            cell->piece = piece;
            if (!piece)
            {
                grid.gaps = true;
                continue;
            }

            Vector3 start;
            if (pos == Vector3::zero())
            {
                // The new pieces of a column stack just above row 0 in their final order, lowered
                // by the pass-through cells at the column's top.
                lowest = std::max(lowest, i);
                start = NodeLocalPosition(i, j) + Vector3{0, (lowest + 1 - passThrough) * NodeSize(), 0};
            }
            else
                start = pos + Vector3{0, NodeSize(), 0};
            piece->gameObject->localPosition = start;
        }
    }
}

// ---- diagonal slides ------------------------------------------------------------------------

Node* Node::GetSourceNode()
{
    auto passable = [](const Node* n) { return n && !n->item && n->CanGoThrough(); };
    if (Node* up = TopNeighbor(); passable(up))
        if (Node* source = up->GetSourceNode()) return source;
    if (Node* upLeft = TopLeftNeighbor())
    {
        if (passable(upLeft))
        {
            if (Node* source = upLeft->GetSourceNode()) return source;
        }
        else if (upLeft->item && upLeft->item->Movable())
            return upLeft;
    }
    if (Node* upRight = TopRightNeighbor())
    {
        if (passable(upRight))
        {
            if (Node* source = upRight->GetSourceNode()) return source;
        }
        else if (upRight->item && upRight->item->Movable())
            return upRight;
    }
    return nullptr;
}

std::vector<Vector3> Node::GetMovePath()
{
    std::vector<Vector3> path;
    Board* b = board.Get();
    if (!b) return path;
    path.push_back(b->NodeLocalPosition(i, j));
    auto passable = [](const Node* n) { return n && !n->item && n->CanGoThrough(); };
    auto via = [&](Node* n)
    {
        std::vector<Vector3> rest = n->GetMovePath();
        path.insert(path.end(), rest.begin(), rest.end());
        return path;
    };
    if (Node* up = TopNeighbor(); passable(up) && up->GetSourceNode()) return via(up);
    if (Node* upLeft = TopLeftNeighbor())
    {
        if (passable(upLeft))
        {
            if (upLeft->GetSourceNode()) return via(upLeft);
        }
        else if (upLeft->item && upLeft->item->Movable())
            return path;
    }
    if (Node* upRight = TopRightNeighbor())
    {
        if (passable(upRight))
        {
            if (upRight->GetSourceNode()) return via(upRight);
        }
        else if (upRight->item && upRight->item->Movable())
            return path;
    }
    return path;
}

void Board::Move(FallGrid& grid)
{
    // The level's cells within the grid as built: GetNode finds none past it.
    const int rows = std::min(Rows(), grid.rows), columns = std::min(Columns(), grid.columns);
    for (int i = rows - 1; i >= 0; --i)
        for (int j = 0; j < columns; ++j)
        {
            FallCell* cell = &grid.Cell(i, j);
            if (!cell->node || cell->piece || !cell->store) continue;
            Node* source = cell->node->GetSourceNode();
            Item* piece = source ? source->item.Get() : nullptr;
            if (!piece) continue;
            const Vector3 refill = ColumnFirstItemPosition(0, source->j); // before anything moves
            std::vector<Vector3> path = cell->node->GetMovePath();
            path.push_back(NodeLocalPosition(source->i, source->j));
            FallGrid::Relocate(*piece, *grid.At(source->i, source->j), *cell);
            if (path.size() >= 2)
            {
                std::reverse(path.begin(), path.end()); // from the source's cell down to this one
                piece->dropPath = std::move(path);
            }
            SetDropTargets(grid);
            GenerateNewItems(grid, refill);
        }
}

// ---- animation ------------------------------------------------------------------------------

void Board::DropItems(FallGrid& grid)
{
    const FallGrid::Cells cellAt = grid.Walk();
    // The level's cells within the grid as built: GetNode finds none past it.
    const int rows = std::min(Rows(), grid.rows), columns = std::min(Columns(), grid.columns);
    for (int j = 0; j < columns; ++j)
        for (int i = rows - 1; i >= 0; --i)
            if (const FallCell& cell = cellAt(i, j); Item* piece = cell.piece) // a piece has a node
            {
                // Most pieces are at rest in their cells, where Item::Drop leaves them.
                if (!piece->dropping && piece->dropPath.size() < 2 &&
                    AtCell(piece->gameObject->localPosition, NodeLocalPosition(i, j)) &&
                    piece->node == cell.node)
                    continue;
                piece->Drop();
            }
}

namespace
{

// The fall's animation from where the piece is to its cell: apart from Item::Drop, whose first
// tests leave most pieces where they are.
[[gnu::noinline]] void StartFall(Item& piece, Board& b, Vector3 target, Vector3 at)
{
    std::vector<Vector3>& dropPath = piece.dropPath;
    GameObject* gameObject = piece.gameObject;
    Item* p = &piece;
    const float perCell = tuning::DropTime() / b.NodeSize();
    Tween* fall = nullptr;
    if (dropPath.size() < 2)
        fall = &Tweens::MoveTo(gameObject, target, (at.y - target.y) * perCell);
    else
    {
        // A piece still above the path's start first falls straight onto it.
        while (at.y > dropPath.front().y + 0.1f)
            dropPath.insert(dropPath.begin(), dropPath.front() + Vector3{0, b.NodeSize(), 0});
        // A piece that fell further after its slide ends in its own cell.
        if (Vector3::Distance(dropPath.back(), target) > 0.1f) dropPath.push_back(target);
        fall = &Tweens::MovePath(gameObject, dropPath, (at.y - dropPath.back().y) * perCell);
    }
    fall->SetName(kDropTween)
        .Hold(&b, b.droppingItems)
        .SetLocal()
        .SetFixed()
        .OnComplete([p] { p->OnCompleteDrop(); }); // OnStartDrop does nothing: no start callback
}

} // namespace

void Item::Drop()
{
    Board* b = board.Get();
    const Node* cell = node.Get();
    if (!b || !cell) return;
    const Vector3 target = b->NodeLocalPosition(cell->i, cell->j);
    if (dropping)
    {
        if (Vector3::Distance(dropEnd, target) <= 0.1f) return;
        // A fall started by another routine (a timed clear's, beside the cascade's) gave the
        // piece a lower cell while it was still falling to the one before: it turns from where it
        // is to the new cell. A path left from the old fall ends in the old cell and goes.
        Tweens::Stop(gameObject, kDropTween);
        if (!dropPath.empty() && Vector3::Distance(dropPath.back(), target) > 0.1f) dropPath.clear();
    }
    dropping = true;
    dropEnd = target;
    const Vector3 at = gameObject->localPosition;
    if (dropPath.size() < 2 && AtCell(at, target))
    {
        dropping = false; // at rest in its cell
        return;
    }
    StartFall(*this, *b, target, at);
}

// Nothing happens as a fall starts; StartFall gives its animation no start callback for it.
void Item::OnStartDrop() {}

void Item::OnCompleteDrop()
{
    if (!dropping) return;
    if (AudioManager::instance) AudioManager::instance->DropAudio();
    dropPath.clear();
    dropping = false;
}
