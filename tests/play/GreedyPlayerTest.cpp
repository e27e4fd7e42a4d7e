// Every shipped level played headless by a greedy player for its moves, a few seeds each: the
// player takes the swap that clears most, favouring what the level's open targets ask for
// (obstacles beside or under the line, gingerbread in it, collectibles brought down). It prints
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
#include <set>

#include "board/Board.h"
#include "board/Cage.h"
#include "board/Node.h"
#include "board/Waffle.h"
#include "level/LevelLoader.h"
#include "board/Item.h"
#include "platform/Storage.h"
#include "support/Boards.h"
#include "support/Moves.h"
#include "support/Paths.h"
#include "support/TestWorld.h"

namespace
{

const char* TargetName(TARGET_TYPE t)
{
    switch (t)
    {
        case TARGET_TYPE::COOKIE:
            return "cookie";
        case TARGET_TYPE::MARSHMALLOW:
            return "marshmallow";
        case TARGET_TYPE::WAFFLE:
            return "waffle";
        case TARGET_TYPE::COLLECTIBLE:
            return "collectible";
        case TARGET_TYPE::CAGE:
            return "cage";
        case TARGET_TYPE::GINGERBREAD:
            return "gingerbread";
        case TARGET_TYPE::CHOCOLATE:
            return "chocolate";
        case TARGET_TYPE::ROCK_CANDY:
            return "rock candy";
        case TARGET_TYPE::COLUMN_ROW_BREAKER:
            return "stripe";
        case TARGET_TYPE::BOMB_BREAKER:
            return "bomb";
        case TARGET_TYPE::X_BREAKER:
            return "x breaker";
        case TARGET_TYPE::RAINBOW:
            return "rainbow";
        default:
            return "other";
    }
}

int Left(const Board& b, int slot)
{
    const int left[] = {b.target1Left, b.target2Left, b.target3Left, b.target4Left};
    return left[slot - 1];
}

// What the greedy player sees of the board and what it wants.
struct View
{
    const Board& board;
    const LevelLoader& level;
    int rows, columns;

    bool Open(TARGET_TYPE type, int color = -1) const
    {
        for (int slot = 1; slot <= 4; ++slot)
        {
            if (level.TargetType(slot) != type || Left(board, slot) <= 0) continue;
            const int colors[] = {level.target1Color, level.target2Color, level.target3Color,
                                  level.target4Color};
            if (color < 0 || colors[slot - 1] == color) return true;
        }
        return false;
    }
    const Item* PieceAt(int i, int j) const
    {
        const Node* n = board.GetNode(i, j);
        return n ? n->item.Get() : nullptr;
    }
    // The nearest exit column's distance from column j (a large number without exits).
    int ExitDistance(int j) const
    {
        int best = 99;
        for (int c : level.collectibleCollectColumnMarkers) best = std::min(best, std::abs(c - j));
        for (int order : level.collectibleCollectNodeMarkers)
            best = std::min(best, std::abs(order % columns - j));
        return best;
    }
};

// How much the greedy player likes a swap the board takes.
int Value(const View& v, const PlayerSwap& s)
{
    const int di = s.direction == SWAP_DIRECTION::BOTTOM ? 1 : 0,
              dj = s.direction == SWAP_DIRECTION::RIGHT ? 1 : 0;
    const Item* a = v.PieceAt(s.i, s.j);
    const Item* b = v.PieceAt(s.i + di, s.j + dj);
    if (IsSpecialCombination(*a, *b)) return 40;

    // Colours after the swap; -1 where nothing matches.
    auto colorAt = [&](int i, int j)
    {
        if (i < 0 || j < 0 || i >= v.rows || j >= v.columns) return -2;
        const Item* p = v.PieceAt(i, j);
        if (i == s.i && j == s.j)
            p = b;
        else if (i == s.i + di && j == s.j + dj)
            p = a;
        return p && p->Matchable() ? p->color : -1;
    };
    std::set<std::pair<int, int>> cleared;
    int value = 0;
    for (auto [ci, cj] : {std::pair{s.i, s.j}, std::pair{s.i + di, s.j + dj}})
    {
        const int c = colorAt(ci, cj);
        if (c < 0) continue;
        int runs = 0;
        for (auto [ri, rj] : {std::pair{0, 1}, std::pair{1, 0}})
        {
            std::vector<std::pair<int, int>> run = {{ci, cj}};
            for (int k = 1; colorAt(ci + k * ri, cj + k * rj) == c; ++k)
                run.push_back({ci + k * ri, cj + k * rj});
            for (int k = 1; colorAt(ci - k * ri, cj - k * rj) == c; ++k)
                run.push_back({ci - k * ri, cj - k * rj});
            if (run.size() < 3) continue;
            ++runs;
            cleared.insert(run.begin(), run.end());
            value += run.size() == 4 ? 5 : run.size() >= 5 ? 12 : 0;
        }
        if (runs == 2) value += 8;
    }
    std::set<std::pair<int, int>> hit; // blockers beside the line, each once
    for (auto [i, j] : cleared)
    {
        value += 1;
        const Node* n = v.board.GetNode(i, j);
        const Item* p = (i == s.i && j == s.j) ? b : (i == s.i + di && j == s.j + dj) ? a : v.PieceAt(i, j);
        if (Item::IsBreaker(p->type)) value += 7;
        if (p->IsGingerbread() && v.Open(TARGET_TYPE::GINGERBREAD)) value += 8 + (v.rows - i);
        if (p->IsCookie() && v.Open(TARGET_TYPE::COOKIE, p->color)) value += 1;
        if (n->waffle && v.Open(TARGET_TYPE::WAFFLE)) value += 3 * static_cast<int>(n->waffle->type);
        if (n->cage && v.Open(TARGET_TYPE::CAGE)) value += 5;
        for (auto [ni, nj] :
             {std::pair{i - 1, j}, std::pair{i + 1, j}, std::pair{i, j - 1}, std::pair{i, j + 1}})
        {
            const Item* q = v.PieceAt(ni, nj);
            if (!q || cleared.count({ni, nj}) || hit.count({ni, nj})) continue;
            const bool wanted = (q->IsMarshmallow() && v.Open(TARGET_TYPE::MARSHMALLOW)) ||
                                (q->IsChocolate() && v.Open(TARGET_TYPE::CHOCOLATE)) ||
                                (q->IsRockCandy() && q->color == p->color && v.Open(TARGET_TYPE::ROCK_CANDY));
            if (wanted)
            {
                hit.insert({ni, nj});
                value += 5;
            }
        }
        // A collectible above the line comes down the column.
        if (v.Open(TARGET_TYPE::COLLECTIBLE))
            for (int k = i - 1; k >= 0; --k)
                if (const Item* q = v.PieceAt(k, j); q && q->IsCollectible())
                    value += v.ExitDistance(j) == 0 ? 4 : 1;
    }
    // A collectible swapped down or towards an exit column.
    for (auto [from, to] : {std::pair{a, std::pair{s.i + di, s.j + dj}}, std::pair{b, std::pair{s.i, s.j}}})
        if (from->IsCollectible() && v.Open(TARGET_TYPE::COLLECTIBLE))
        {
            if (to.first > from->node->i) value += v.ExitDistance(to.second) == 0 ? 8 : 2;
            value += 15 * (v.ExitDistance(from->node->j) - v.ExitDistance(to.second));
        }
    return value;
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
    const View view{board, level, level.row, level.column};
    r.moves = level.moves;
    for (int slot = 1; slot <= 4; ++slot) r.type[slot - 1] = level.TargetType(slot);
    const int amounts[] = {level.target1Amount, level.target2Amount, level.target3Amount,
                           level.target4Amount};
    std::copy(std::begin(amounts), std::end(amounts), r.amount);
    while (!board.FinalPopupOpened() && board.moveLeft > 0 && board.state == GAME_STATE::WAITING_USER_SWAP)
    {
        const std::vector<PlayerSwap> swaps = LegalSwaps(board);
        if (swaps.empty())
        {
            r.stuck = true; // no move left: the reshuffle belongs to the hints
            break;
        }
        const PlayerSwap* best = &swaps[0];
        int bestValue = -1;
        for (const PlayerSwap& s : swaps)
            if (const int value = Value(view, s); value > bestValue) best = &s, bestValue = value;
        DragThroughPointer(w.engine, board, best->i, best->j, best->direction);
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
            std::printf("  %s %d -> %d, %.1f", TargetName(r.type[k]), r.amount[k], best[k],
                        static_cast<double>(sum[k]) / seeds);
            EXPECT_LT(best[k], r.amount[k])
                << file << ": the " << TargetName(r.type[k]) << " target never went down";
        }
        if (stuck) std::printf("  (%d without a move left)", stuck);
        std::printf("\n");
    }
}
