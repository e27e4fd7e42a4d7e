// HeadlessMoves.cpp: scripted swaps through the pointer, and what became of each.
#include "app/HeadlessMoves.h"

#include <nlohmann/json.hpp>

#include "board/Board.h"
#include "board/Node.h"
#include "level/LevelLoader.h"
#include "board/Item.h"
#include "platform/Engine.h"
#include "platform/Input.h"

using namespace pv;

namespace plumvale
{

namespace
{

// The half cell the pointer travels, in four steps: the first already passes the 0.1 units at
// which the board picks a direction.
constexpr int kDragSteps = 4;
constexpr float kDragLength = 0.48f;

Vector3 Towards(SWAP_DIRECTION d)
{
    switch (d)
    {
        case SWAP_DIRECTION::TOP:
            return {0, 1, 0};
        case SWAP_DIRECTION::RIGHT:
            return {1, 0, 0};
        case SWAP_DIRECTION::BOTTOM:
            return {0, -1, 0};
        case SWAP_DIRECTION::LEFT:
            return {-1, 0, 0};
        default:
            return {};
    }
}

Node* Neighbor(const Node& cell, SWAP_DIRECTION d)
{
    switch (d)
    {
        case SWAP_DIRECTION::TOP:
            return cell.TopNeighbor();
        case SWAP_DIRECTION::RIGHT:
            return cell.RightNeighbor();
        case SWAP_DIRECTION::BOTTOM:
            return cell.BottomNeighbor();
        case SWAP_DIRECTION::LEFT:
            return cell.LeftNeighbor();
        default:
            return nullptr;
    }
}

Node* CellOf(const Board& board, int order)
{
    return order >= 0 && order < static_cast<int>(board.nodes.size())
               ? board.nodes[static_cast<size_t>(order)].Get()
               : nullptr;
}

Vector3 PositionOf(Board& board, const Node& cell)
{
    return cell.gameObject->TransformPoint(board.NodeLocalPosition(cell.i, cell.j));
}

// Why the board will not swap this move; empty when it will start the swap.
std::string Refusal(const Board& board, const Node* cell, SWAP_DIRECTION d)
{
    if (board.moveLeft < 1) return "no moves left";
    const Item* piece = cell ? cell->item.Get() : nullptr;
    if (!piece) return "no piece";
    if (!piece->Movable()) return "not movable";
    const Node* other = Neighbor(*cell, d);
    if (!other || !other->item || !other->item->Movable()) return "neighbour cannot move";
    if (!piece->CheckHelpSwapable(d)) return "not the tutorial's swap";
    return {};
}

} // namespace

HeadlessMoves::HeadlessMoves(std::vector<Move> moves_) : moves(std::move(moves_)) {}

std::string HeadlessMoves::CheckCells() const
{
    const LevelLoader* level = LevelLoader::instance;
    const int cells = level ? level->column * level->row : 0;
    for (const Move& m : moves)
        if (m.order < 0 || m.order >= cells)
            return "move " + std::to_string(m.order) + ":" + m.direction + " names cell " +
                   std::to_string(m.order) + ", outside the " + std::to_string(level ? level->column : 0) +
                   " x " + std::to_string(level ? level->row : 0) + " board";
    return {};
}

void HeadlessMoves::BeforeFrame(Board* board)
{
    if (!board || current >= moves.size()) return;
    const Move& m = moves[current];
    const SWAP_DIRECTION d = SwapDirectionFromName(m.direction.c_str());
    Node* cell = CellOf(*board, m.order);
    if (!cell) return;
    const Vector3 at = PositionOf(*board, *cell), towards = Towards(d);
    if (phase == Phase::Waiting)
    {
        if (!board->IsStill()) return;
        refusal = Refusal(*board, cell, d);
        movesBefore = board->moveLeft;
        swapStarted = false;
        dragFrame = 0;
        Input::PushWorld(PointerEvent::Type::Down, at);
        phase = Phase::Dragging;
    }
    else if (phase == Phase::Dragging)
    {
        ++dragFrame;
        const float along = kDragLength * static_cast<float>(dragFrame) / kDragSteps;
        if (dragFrame <= kDragSteps)
            Input::PushWorld(PointerEvent::Type::Move, at + towards * along);
        else
        {
            Input::PushWorld(PointerEvent::Type::Up, at + towards * kDragLength);
            phase = Phase::Watching;
        }
    }
}

void HeadlessMoves::AfterFrame(Board* board)
{
    if (!board || current >= moves.size() || phase == Phase::Waiting) return;
    if (board->lockSwap) swapStarted = true;
    if (phase != Phase::Watching || !board->IsStill()) return;
    if (swapStarted)
        outcomes.push_back(board->moveLeft < movesBefore ? "swapped" : "moved back");
    else
        outcomes.push_back(refusal.empty() ? "refused" : refusal);
    ++current;
    phase = Phase::Waiting;
}

nlohmann::json HeadlessMoves::Report() const
{
    nlohmann::json list = nlohmann::json::array();
    for (size_t k = 0; k < moves.size(); ++k)
        list.push_back({{"order", moves[k].order},
                        {"direction", moves[k].direction},
                        {"outcome", k < outcomes.size() ? outcomes[k] : "not made"}});
    return list;
}

} // namespace plumvale
