// The soak: random moves the board takes, played through the pointer on every shipped level,
// headless, each played out to a still board, with the board checked after each. The suite plays
// a few hundred moves; the full soak is
//
//   PLUMVALE_SOAK_MOVES=10000 build/plumvale_tests --gtest_filter=Soak.*
//
// and under the sanitizers, with the board's own checks at the end of every cascade switched on
// (no NDEBUG), in a build folder of its own:
//
//   cmake -S . -B build-asan -DPLUMVALE_SANITIZE=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g"
//   cmake --build build-asan -j --target plumvale_tests
//   PLUMVALE_SOAK_MOVES=10000 build-asan/plumvale_tests --gtest_filter=Soak.*
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "board/Board.h"
#include "board/Node.h"
#include "level/LevelLoader.h"
#include "board/Item.h"
#include "platform/Storage.h"
#include "support/Moves.h"
#include "support/Paths.h"
#include "support/TestWorld.h"

namespace
{

std::vector<std::string> LevelFiles()
{
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    const fs::path levels = SourceDir() + "/assets/Levels";
    if (fs::exists(levels))
        for (const auto& entry : fs::recursive_directory_iterator(levels))
            if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    files.push_back(FixturePath("nine.json"));
    return files;
}

int SoakMoves()
{
    const char* n = std::getenv("PLUMVALE_SOAK_MOVES");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 400;
}

} // namespace

TEST(Soak, RandomMovesOnEveryShippedLevelLeaveTheBoardWhole)
{
    const std::vector<std::string> files = LevelFiles();
    const int total = SoakMoves();
    const int perBoard = 20; // then a fresh board, so every level and many seeds are played
    int played = 0, boards = 0, stuck = 0;
    std::mt19937 choose(7);
    while (played < total)
    {
        const std::string& file = files[static_cast<size_t>(boards) % files.size()];
        TestWorld w(static_cast<uint64_t>(boards) + 1);
        ++boards;
        ASSERT_TRUE(w.Load(pv::ReadWholeFile(file).value_or(""))) << file;
        Board& board = w.Build();
        // The end of a level is not played here: the moves never run out, the targets never complete.
        board.moveLeft = 1000000;
        board.target1Left = 1000000;
        for (int k = 0; k < perBoard && played < total; ++k)
        {
            const std::vector<PlayerSwap> swaps = LegalSwaps(board);
            if (swaps.empty())
            {
                ++stuck; // no move left: the reshuffle belongs to the hints
                break;
            }
            const PlayerSwap s = swaps[choose() % swaps.size()];
            const int scoreBefore = board.score;
            DragThroughPointer(w.engine, board, s.i, s.j, s.direction);
            const int frames = StepUntilStill(w.engine, board, 60 * 120);
            ASSERT_TRUE(board.IsStill())
                << file << " move " << k << " did not settle in " << frames << " frames";
            ++played;
            const std::string fault = board.CheckInvariants();
            ASSERT_EQ(fault, "") << file << " seed " << boards << " move " << k << " (" << s.i << ", " << s.j
                                 << " " << SwapDirectionName(s.direction) << ")";
            EXPECT_GT(board.score, scoreBefore) << file << " move " << k << ": a legal move clears something";
        }
    }
    EXPECT_LT(stuck, boards);
    std::printf("soak: %d moves on %d boards of %zu levels, %d boards without a move\n", played, boards,
                files.size(), stuck);
}
