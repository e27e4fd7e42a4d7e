// Moves.cpp: the swaps a board takes, found on a copy of its colours.
#include "support/Moves.h"

#include <tuple>

#include "board/Board.h"
#include "board/Node.h"
#include "board/Item.h"
#include "platform/Engine.h"
#include "platform/Input.h"

namespace
{

const Item* PieceOf(const Board& board, int i, int j)
{
    const Node* n = board.GetNode(i, j);
    return n ? n->item.Get() : nullptr;
}

// The board's colours with a border of two cells that match nothing, so the line tests need no
// bounds checks (the benchmarks time this search with every move).
struct Grid
{
    int width = 0, height = 0, stride = 0;
    std::vector<int> color; // -1 where nothing can match
    void Size(int w, int h)
    {
        width = w;
        height = h;
        stride = w + 4;
        color.assign(static_cast<size_t>((h + 4) * stride), -1);
    }
    int& At(int i, int j) { return color[static_cast<size_t>((i + 2) * stride + j + 2)]; }
    // A line of three through (i, j) in its row or its column.
    bool LineThrough(int i, int j) const
    {
        const int* at = &color[static_cast<size_t>((i + 2) * stride + j + 2)];
        const int c = *at;
        if (c < 0) return false;
        auto run = [&](int step)
        {
            const int before = (at[-step] == c) + (at[-step] == c && at[-2 * step] == c);
            const int after = (at[step] == c) + (at[step] == c && at[2 * step] == c);
            return 1 + before + after;
        };
        return run(1) >= 3 || run(stride) >= 3;
    }
};

} // namespace

std::vector<PlayerSwap> LegalSwaps(const Board& board)
{
    Grid grid;
    int height = 0, width = 0;
    for (int i = 0; board.GetNode(i, 0); ++i) ++height;
    for (int j = 0; board.GetNode(0, j); ++j) ++width;
    grid.Size(width, height);
    for (int i = 0; i < grid.height; ++i)
        for (int j = 0; j < grid.width; ++j)
            if (const Item* p = PieceOf(board, i, j); p && p->Matchable() && !p->destroying)
                grid.At(i, j) = p->color;
    std::vector<PlayerSwap> swaps;
    for (int i = 0; i < grid.height; ++i)
        for (int j = 0; j < grid.width; ++j)
        {
            const Item* a = PieceOf(board, i, j);
            if (!a || !a->Movable() || a->destroying) continue;
            for (auto [di, dj, direction] :
                 {std::tuple{0, 1, SWAP_DIRECTION::RIGHT}, std::tuple{1, 0, SWAP_DIRECTION::BOTTOM}})
            {
                const Item* b = PieceOf(board, i + di, j + dj);
                if (!b || !b->Movable() || b->destroying) continue;
                bool takes = IsSpecialCombination(*a, *b);
                if (!takes)
                {
                    std::swap(grid.At(i, j), grid.At(i + di, j + dj));
                    takes = grid.LineThrough(i, j) || grid.LineThrough(i + di, j + dj);
                    std::swap(grid.At(i, j), grid.At(i + di, j + dj));
                }
                if (takes) swaps.push_back({i, j, direction});
            }
        }
    return swaps;
}

void DragThroughPointer(pv::Engine& engine, const Board& board, int i, int j, SWAP_DIRECTION direction)
{
    const Node* n = board.GetNode(i, j);
    if (!n) return;
    const pv::Vector3 at = n->gameObject->TransformPoint(const_cast<Board&>(board).NodeLocalPosition(i, j));
    pv::Vector3 towards;
    switch (direction)
    {
        case SWAP_DIRECTION::TOP:
            towards = {0, 1, 0};
            break;
        case SWAP_DIRECTION::RIGHT:
            towards = {1, 0, 0};
            break;
        case SWAP_DIRECTION::BOTTOM:
            towards = {0, -1, 0};
            break;
        case SWAP_DIRECTION::LEFT:
            towards = {-1, 0, 0};
            break;
        default:
            break;
    }
    pv::Input::PushWorld(pv::PointerEvent::Type::Down, at);
    engine.Step();
    for (int k = 1; k <= 4; ++k)
    {
        pv::Input::PushWorld(pv::PointerEvent::Type::Move, at + towards * (0.12f * k));
        engine.Step();
    }
    pv::Input::PushWorld(pv::PointerEvent::Type::Up, at + towards * 0.48f);
    engine.Step();
}

int StepUntilStill(pv::Engine& engine, const Board& board, int maxFrames)
{
    int frames = 0;
    while (frames < maxFrames && !board.IsStill())
    {
        engine.Step();
        ++frames;
    }
    return frames;
}
