// Complete moves on a 9 x 9 board of six colours, headless: a random swap the board takes,
// made through the pointer, played out to a still board with every animation and wait on virtual
// time at 60 frames a second. Figures and the command are in bench/README.md.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "BenchBoard.h"
#include "support/Moves.h"

namespace
{

void Moves_CompleteMove(benchmark::State& state)
{
    auto game = std::make_unique<BenchBoard>(1);
    if (!game->board) return state.SkipWithError("no board");
    game->board->moveLeft = 1 << 30;
    std::mt19937 choose(3);
    uint64_t frames = 0, boards = 1;
    for (auto _ : state)
    {
        std::vector<PlayerSwap> swaps = LegalSwaps(*game->board);
        if (swaps.empty())
        {
            // No move left (the reshuffle belongs to the hints): a fresh board, not timed.
            state.PauseTiming();
            game.reset();
            game = std::make_unique<BenchBoard>(++boards);
            game->board->moveLeft = 1 << 30;
            swaps = LegalSwaps(*game->board);
            state.ResumeTiming();
        }
        const PlayerSwap s = swaps[choose() % swaps.size()];
        DragThroughPointer(game->engine, *game->board, s.i, s.j, s.direction);
        frames += 6 + StepUntilStill(game->engine, *game->board, 60 * 120);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["frames/move"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["boards"] = static_cast<double>(boards);
}
BENCHMARK(Moves_CompleteMove)->Unit(benchmark::kMicrosecond);
// Fixed counts of moves, for instruction counts that repeat (valgrind --tool=callgrind): the
// difference between the two is 1,000 moves.
BENCHMARK(Moves_CompleteMove)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(Moves_CompleteMove)->Unit(benchmark::kMicrosecond)->Iterations(1200);

} // namespace
