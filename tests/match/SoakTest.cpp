// The soak: random moves the board takes, played through the pointer on every shipped level,
// headless, with the hints and the no-move reshuffle on. After every move the board must settle
// within three virtual minutes (Board::Settled: it waits for the player with a swap it would take,
// or its final popup is open), the input gate must never open on a board that has not settled,
// and the board must be whole. Every other board plays the level as it stands, to its final
// popup; the rest play on with moves and targets that never run out, except that now and then a
// move is made the last one, or the one that meets the targets, so that its end must open the
// final popup or start the bonus phase whatever the move sets off. Each level is a test of its
// own; the suite plays more moves on the levels where clears overlap most (9, 10 and the classic
// series). The long soak shares its moves evenly between the levels:
//
//   PLUMVALE_SOAK_MOVES=100000 build/plumvale_tests --gtest_filter=Soak.*
//
// and under the sanitizers, with the board's own checks switched on (no NDEBUG: a cascade checks
// the board when it ends, and the board checks its turn has settled whenever it comes to rest),
// in a build folder of its own:
//
//   cmake -S . -B build-asan -DPLUMVALE_SANITIZE=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g"
//   cmake --build build-asan -j --target plumvale_tests
//   PLUMVALE_SOAK_MOVES=100000 build-asan/plumvale_tests --gtest_filter=Soak.*
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "board/Board.h"
#include "platform/Storage.h"
#include "support/Moves.h"
#include "support/Paths.h"
#include "support/TestWorld.h"
#include "vocabulary/Configure.h"

namespace
{

namespace fs = std::filesystem;

std::vector<std::string> LevelFiles()
{
    std::vector<std::string> files;
    const fs::path levels = SourceDir() + "/assets/Levels";
    if (fs::exists(levels))
        for (const auto& entry : fs::recursive_directory_iterator(levels))
            if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    files.push_back(FixturePath("nine.json"));
    return files;
}

int MovesFor(const std::string& file)
{
    if (const char* n = std::getenv("PLUMVALE_SOAK_MOVES"); n && std::atoi(n) > 0)
    {
        const int levels = static_cast<int>(LevelFiles().size());
        return (std::atoi(n) + levels - 1) / levels; // every level its share, the whole at least n
    }
    const std::string stem = fs::path(file).stem().string();
    const bool busy = stem == "9" || stem == "10" || stem.starts_with("C");
    return busy ? 2500 : 300;
}

constexpr int kSettleFrames = 60 * 180;

class Soak : public ::testing::TestWithParam<std::string>
{
};

} // namespace

TEST_P(Soak, EveryMoveSettlesAndLeavesTheBoardWhole)
{
    const std::string& file = GetParam();
    const std::string level = pv::ReadWholeFile(file).value_or("");
    const int total = MovesFor(file);
    const std::vector<std::string> files = LevelFiles();
    const auto levelSeed =
        static_cast<uint64_t>(std::find(files.begin(), files.end(), file) - files.begin()) + 1;
    int played = 0, boards = 0, finished = 0;
    std::mt19937 choose(static_cast<unsigned>(levelSeed));
    while (played < total)
    {
        const uint64_t seed = levelSeed * 1000 + static_cast<uint64_t>(boards) + 1;
        const bool toTheEnd = boards % 2 == 1;
        ++boards;
        TestWorld w(seed);
        Configure::instance->showHint = true;
        ASSERT_TRUE(w.Load(level)) << file;
        Board& board = w.Build();
        std::string fault;
        StepUntilSettled(w.engine, board, kSettleFrames, &fault);
        ASSERT_EQ(fault + board.Unsettled(), "") << file << " seed " << seed << ": the level start";
        if (!toTheEnd)
        {
            board.moveLeft = 1000000;
            board.target1Left = 1000000;
        }
        for (int k = 0; k < (toTheEnd ? 200 : 20) && played < total && !board.FinalPopupOpened(); ++k)
        {
            const std::vector<PlayerSwap> swaps = LegalSwaps(board);
            ASSERT_FALSE(swaps.empty()) << file << " seed " << seed << " move " << k;
            if (!toTheEnd && choose() % 10 == 0)
            {
                if (choose() % 2)
                    board.moveLeft = 1; // this move ends the level
                else
                {
                    board.moveLeft = 3; // this move meets the targets, and two are left for the bonus
                    board.target1Left = board.target2Left = board.target3Left = board.target4Left = 0;
                }
            }
            const PlayerSwap s = swaps[choose() % swaps.size()];
            const int scoreBefore = board.score;
            DragThroughPointer(w.engine, board, s.i, s.j, s.direction);
            const int frames = StepUntilSettled(w.engine, board, kSettleFrames, &fault);
            ++played;
            const std::string where = file + " seed " + std::to_string(seed) + " move " + std::to_string(k) +
                                      " (" + std::to_string(s.i) + ", " + std::to_string(s.j) + " " +
                                      SwapDirectionName(s.direction) + ")";
            ASSERT_EQ(fault, "") << where;
            ASSERT_EQ(board.Unsettled(), "") << where << " after " << frames << " frames";
            const bool over = board.IsLevelCompleted() || board.moveLeft < 1;
            ASSERT_TRUE(!over || board.FinalPopupOpened()) << where << ": the level is over";
            ASSERT_EQ(board.CheckInvariants(), "") << where;
            ASSERT_GT(board.score, scoreBefore) << where << ": a legal move clears something";
        }
        finished += board.FinalPopupOpened();
    }
    std::printf("soak: %d moves on %d boards of %s, %d played to their final popup\n", played, boards,
                fs::path(file).filename().c_str(), finished);
}

INSTANTIATE_TEST_SUITE_P(, Soak, ::testing::ValuesIn(LevelFiles()),
                         [](const ::testing::TestParamInfo<std::string>& level)
                         {
                             std::string name = "Level" + fs::path(level.param).stem().string();
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });
