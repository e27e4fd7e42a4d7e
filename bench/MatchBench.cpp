// The match engine's hot paths on a full 9 x 9 board of six colours, headless: the board scan for
// lines, and the decision at the end of a swap. Figures and the commands are in bench/README.md.
#include <benchmark/benchmark.h>

#include "BenchBoard.h"
#include "board/Board.h"
#include "board/Node.h"
#include "board/Item.h"
#include "platform/Engine.h"

namespace
{

void Match_GetMatchesFullBoard(benchmark::State& state)
{
    BenchBoard game;
    if (!game.board) return state.SkipWithError("no board");
    size_t found = 0;
    for (auto _ : state)
    {
        auto lists = game.board->GetMatches(FIND_DIRECTION::NONE, 3);
        found += lists.size();
        benchmark::DoNotOptimize(lists);
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(Match_GetMatchesFullBoard);

// The end of a swap that makes no line: the pieces trade cells, both cells are searched for a
// line, the pair is tested for a combination and the swap back starts. Putting the pieces back
// (and dropping the swap back's two animations) is part of each iteration.
void Match_SwapDecision(benchmark::State& state)
{
    BenchBoard game;
    if (!game.board) return state.SkipWithError("no board");
    // A horizontal pair whose swap makes no line.
    Item* a = nullptr;
    Item* b = nullptr;
    for (int i = 0; i < 9 && !a; ++i)
        for (int j = 0; j + 1 < 9 && !a; ++j)
        {
            Item* x = game.At(i, j);
            Item* y = game.At(i, j + 1);
            x->swapDirection = {-1, 0, 0};
            x->neighborNode = y->node;
            x->swapItem = y;
            x->SwapItem();
            const bool line = x->node->FindMatches(FIND_DIRECTION::NONE, 3)->size() ||
                              y->node->FindMatches(FIND_DIRECTION::NONE, 3)->size();
            x->SwapItemBack();
            x->Reset();
            if (!line) a = x, b = y;
        }
    if (!a) return state.SkipWithError("no swap without a line");
    for (auto _ : state)
    {
        a->swapDirection = {-1, 0, 0};
        a->neighborNode = b->node;
        a->swapItem = b;
        a->OnCompleteSwap(false);
        game.engine.tweens.Clear();
        a->SwapItemBack();
        a->Reset();
    }
}
BENCHMARK(Match_SwapDecision);

} // namespace
