// Every shipped level played headless by the bot's greedy policy for its moves, a few seeds each:
// the player takes the swap that clears most, favouring what the level's open targets ask for
// (obstacles beside or under the line, gingerbread in it, collectibles brought down), and the
// board's own checks hold after every move. It prints
// how far each target got and which levels it wins; it fails only when a target type of a level
// never goes down at all, which would mean the level cannot be played to its end.
//
//   build/plumvale_tests --gtest_filter=GreedyPlayer.*
//   GREEDY_SHOW=C5 build/plumvale_tests --gtest_filter=GreedyPlayer.*   (also the final boards of C5)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/BotPolicy.h"
#include "app/DifficultyReport.h"
#include "board/Board.h"
#include "level/LevelLoader.h"
#include "board/Item.h"
#include "platform/Storage.h"
#include "support/Boards.h"
#include "support/Moves.h"
#include "support/Paths.h"
#include "support/TestWorld.h"

namespace
{

int Left(const Board& b, int slot)
{
    const int left[] = {b.target1Left, b.target2Left, b.target3Left, b.target4Left};
    return left[slot - 1];
}

struct Result
{
    int moves = 0; // the level's
    TARGET_TYPE type[4] = {};
    int amount[4] = {};
    bool won = false, stuck = false;
    int played = 0;
    int left[4] = {};
};

Result Play(const std::string& file, uint64_t seed)
{
    TestWorld w(seed);
    Result r;
    EXPECT_TRUE(w.Load(pv::ReadWholeFile(file).value_or(""))) << file;
    Board& board = w.Build();
    const LevelLoader& level = w.Loader();
    BotPolicy greedy(BotPolicy::Kind::Greedy, seed);
    r.moves = level.moves;
    for (int slot = 1; slot <= 4; ++slot) r.type[slot - 1] = level.TargetType(slot);
    const int amounts[] = {level.target1Amount, level.target2Amount, level.target3Amount,
                           level.target4Amount};
    std::copy(std::begin(amounts), std::end(amounts), r.amount);
    while (!board.FinalPopupOpened() && board.moveLeft > 0 && board.state == GAME_STATE::WAITING_USER_SWAP)
    {
        PlayerSwap best{};
        if (!greedy.Choose(board, level, {}, best))
        {
            r.stuck = true; // no move left: the reshuffle belongs to the hints
            break;
        }
        DragThroughPointer(w.engine, board, best.i, best.j, best.direction);
        StepUntilStill(w.engine, board, 60 * 300);
        ++r.played;
        EXPECT_EQ(board.CheckInvariants(), "") << file << " seed " << seed << " move " << r.played;
    }
    StepUntilStill(w.engine, board, 60 * 300);
    r.won = board.IsLevelCompleted();
    if (std::getenv("GREEDY_SHOW") && file.find(std::getenv("GREEDY_SHOW")) != std::string::npos)
        for (const std::string& row : GridOf(board)) std::printf("      %s\n", row.c_str());
    for (int slot = 1; slot <= 4; ++slot) r.left[slot - 1] = Left(board, slot);
    return r;
}

} // namespace

TEST(GreedyPlayer, EveryTargetOfEveryShippedLevelGoesDown)
{
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(SourceDir() + "/assets/Levels"))
        if (entry.path().extension() == ".json" && entry.path().stem() != "999")
            files.push_back(entry.path().string());
    // Numbered levels in their order, then the classic ones.
    auto key = [](const std::string& f)
    {
        const std::string stem = fs::path(f).stem().string();
        return stem[0] == 'C' ? 100 + std::stoi(stem.substr(1)) : std::stoi(stem);
    };
    std::sort(files.begin(), files.end(), [&](auto& x, auto& y) { return key(x) < key(y); });
    const int seeds = 10;
    std::printf("greedy player, %d seeds a level: wins; each target as amount -> left (best, mean)\n", seeds);
    for (const std::string& file : files)
    {
        int wins = 0, stuck = 0, best[4] = {99999, 99999, 99999, 99999}, sum[4] = {};
        Result r;
        for (int seed = 1; seed <= seeds; ++seed)
        {
            r = Play(file, static_cast<uint64_t>(seed));
            wins += r.won;
            stuck += r.stuck;
            for (int k = 0; k < 4; ++k)
            {
                best[k] = std::min(best[k], r.left[k]);
                sum[k] += r.left[k];
            }
        }
        std::printf("  %-4s %2d moves  won %d/%d ", fs::path(file).stem().c_str(), r.moves, wins, seeds);
        for (int k = 0; k < 4; ++k)
        {
            if (r.type[k] == TARGET_TYPE::NONE || r.type[k] == TARGET_TYPE::SCORE) continue;
            std::printf("  %s %d -> %d, %.1f", plumvale::TargetWord(r.type[k]), r.amount[k], best[k],
                        static_cast<double>(sum[k]) / seeds);
            EXPECT_LT(best[k], r.amount[k])
                << file << ": the " << plumvale::TargetWord(r.type[k]) << " target never went down";
        }
        if (stuck) std::printf("  (%d without a move left)", stuck);
        std::printf("\n");
    }
}
