// Gravity.cpp: after a clearing the pieces fall straight down, new pieces fill the cells that can
// be reached from the top, pieces slide diagonally into cells that cannot, and every piece not in
// its cell is animated there. The bookkeeping (which cell holds which piece) is final before any
// animation starts; the animations only follow, at dropTime seconds per cell, and
// `droppingItems` counts them. Look next: Cascade.cpp, which waits for them.
#include <algorithm>
#include <cmath>
#include <string>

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

// The piece leaves its cell for the target in the bookkeeping; its picture stays where it is.
void Relocate(Item& piece, Node& from, Node& to)
{
    to.item = &piece;
    piece.gameObject->SetParent(to.gameObject, true);
    piece.node = &to;
    from.item.Reset();
}

bool Empty(const Node* n)
{
    return n && !n->item;
}

// Made once: every fall is named.
const std::string kDropTween = "drop";

} // namespace

void Board::Drop()
{
    SetDropTargets();
    GenerateNewItems(true, Vector3::zero());
    Move();
    DropItems();
}

// ---- straight falls -------------------------------------------------------------------------

void Board::SetDropTargets()
{
    const int columns = Columns(), rows = Rows();
    for (int j = 0; j < columns; ++j)
    {
        // Walking up the column, the cell below is the one just looked at.
        Node* below = GetNode(rows, j);
        for (int i = rows - 1; i >= 0; --i)
        {
            // Only a piece with an open cell right below it falls: that is asked first, as it
            // rules out most cells.
            Node* cell = GetNode(i, j);
            Node* const under = below;
            below = cell;
            Item* piece = cell ? cell->item.Get() : nullptr;
            if (!piece) continue;
            if (!under || under->item || !under->CanGoThrough() || !piece->Movable()) continue;
            Node* target = under;
            for (Node* n = GetNode(i + 2, j); n; n = GetNode(n->i + 1, j))
            {
                if (!n->CanGoThrough()) break;
                if (const Item* other = n->item.Get())
                {
                    if (!other->Movable()) break;
                    continue;
                }
                if (n->CanStoreItem()) target = n;
            }
            // A pass-through cell as the only candidate holds nothing: the piece stays.
            if (Empty(target) && target->CanStoreItem()) Relocate(*piece, *cell, *target);
        }
    }
}

// ---- refill ---------------------------------------------------------------------------------

void Board::GenerateNewItems(bool IsDrop, Vector3 pos)
{
    const LevelLoader* level = LevelLoader::instance;
    bool marshmallowMade = false; // at most one per call
    // The level's size, read once: making a piece does not change it.
    const int columns = Columns(), rows = Rows();
    for (int j = 0; j < columns; ++j)
    {
        int lowest = -1; // the row of the first (lowest) cell filled in this column
        int passThrough = 0;
        for (Node* n = GetNode(0, j); n && n->tile && n->tile->type == TILE_TYPE::PASS_THROUGH;
             n = n->BottomNeighbor())
            ++passThrough;
        for (int i = rows - 1; i >= 0; --i)
        {
            Node* cell = GetNode(i, j);
            if (!cell || cell->item || !cell->CanGenerateNewItem()) continue;
            std::vector<ITEM_TYPE> collectibles;
            if (i == 0) collectibles = CheckGenerateCollectible();
            const auto& markers = level ? level->collectibleGenerateMarkers : std::vector<int>();
            const bool collectibleSpawn =
                !collectibles.empty() &&
                (markers.empty() || std::find(markers.begin(), markers.end(), j) != markers.end());
            const bool marshmallowWanted = CheckGenerateMarshmallow();

            ITEM_TYPE type = ITEM_TYPE::COOKIE_RAMDOM;
            if (collectibleSpawn && Random::Range(0, 2) == 1)
                type = collectibles[static_cast<size_t>(
                    Random::Range(0, static_cast<int>(collectibles.size())))];
            else if (marshmallowWanted && !marshmallowMade && Random::Range(0, 2) == 1)
            {
                type = ITEM_TYPE::MARSHMALLOW;
                marshmallowMade = true;
            }
            cell->GenerateItem(type);
            Item* piece = cell->item.Get();
            if (!piece) continue;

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
    (void)IsDrop; // both callers drop the new pieces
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

void Board::Move()
{
    const int columns = Columns(), rows = Rows();
    for (int i = rows - 1; i >= 0; --i)
        for (int j = 0; j < columns; ++j)
        {
            Node* cell = GetNode(i, j);
            if (!cell || cell->item || !cell->CanStoreItem()) continue;
            Node* source = cell->GetSourceNode();
            Item* piece = source ? source->item.Get() : nullptr;
            if (!piece) continue;
            const Vector3 refill = ColumnFirstItemPosition(0, source->j); // before anything moves
            std::vector<Vector3> path = cell->GetMovePath();
            path.push_back(NodeLocalPosition(source->i, source->j));
            Relocate(*piece, *source, *cell);
            if (path.size() >= 2)
            {
                std::reverse(path.begin(), path.end()); // from the source's cell down to this one
                piece->dropPath = std::move(path);
            }
            SetDropTargets();
            GenerateNewItems(true, refill);
        }
}

// ---- animation ------------------------------------------------------------------------------

void Board::DropItems()
{
    const int columns = Columns(), rows = Rows();
    for (int j = 0; j < columns; ++j)
        for (int i = rows - 1; i >= 0; --i)
            if (Node* cell = GetNode(i, j))
                if (Item* piece = cell->item.Get()) piece->Drop();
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
        .Hold(CountedShare(&b, b.droppingItems))
        .SetLocal()
        .SetFixed()
        .OnStart([p] { p->OnStartDrop(); })
        .OnComplete([p] { p->OnCompleteDrop(); });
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
    if (dropPath.size() < 2 && std::fabs(at.x - target.x) <= 0.1f && std::fabs(at.y - target.y) <= 0.1f)
    {
        dropping = false; // at rest in its cell
        return;
    }
    StartFall(*this, *b, target, at);
}

void Item::OnStartDrop() {}

void Item::OnCompleteDrop()
{
    if (!dropping) return;
    if (AudioManager::instance) AudioManager::instance->DropAudio();
    dropPath.clear();
    dropping = false;
}
