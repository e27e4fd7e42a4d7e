// The cascade routine: passes while lines remain with the score multiplier rising, the settlement
// of the turn through its hooks, several routines at once, and the board left whole afterwards.
#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/Node.h"
#include "match/Item.h"
#include "platform/Engine.h"
#include "support/Boards.h"
#include "support/TestWorld.h"
#include "vocabulary/Configure.h"

using D = SWAP_DIRECTION;

TEST(Cascade, AThreePassCascadeScoresEachPassAtItsMultiplier)
{
    // The swap makes the red row; the fall makes a blue row, then a yellow one. No new pieces:
    // the top row is holes.
    TestWorld w;
    Board& board = BuildGrid(w, {". . . .", "o y y p", "y b r g", "r r b b"});
    int encouraged = 0, hints = 0;
    board.hooks.ShowInspiringPopup = [&](Board&) { ++encouraged; };
    board.hooks.CheckHint = [&](Board&) { ++hints; };
    Drag(w, 3, 2, D::TOP);
    RunUntilStill(w);
    const int s = Configure::instance->scoreItem;
    EXPECT_EQ(board.score, 3 * 1 * s + 3 * 2 * s + 3 * 3 * s);
    EXPECT_EQ(board.dropTime, 3);
    // After the last fall the purple slides from the column on its right into the bottom row.
    EXPECT_EQ(GridOf(board), (std::vector<std::string>{". . . .", "0 0 0 0", "0 0 0 0", "o 0 p g"}));
    EXPECT_EQ(encouraged, 1) << "the third pass reaches the encouragement";
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(board.CheckInvariants(), "");
}

TEST(Cascade, OnlyTheLastRoutineSettlesTheTurn)
{
    TestWorld w;
    Board& board = BuildGrid(w, {". . . .", "o y b p", "y b r g", "r r g b"});
    int settled = 0;
    board.hooks.CheckHint = [&](Board&) { ++settled; };
    board.lockSwap = true;
    board.FindMatches();
    board.FindMatches();
    board.FindMatches();
    EXPECT_EQ(board.matching, 3);
    RunUntilStill(w);
    EXPECT_EQ(settled, 1);
    EXPECT_EQ(board.matching, 0);
    EXPECT_FALSE(board.lockSwap);
}

TEST(Cascade, TheSettlementGoesThroughTheTurnFlowsHooks)
{
    struct Case
    {
        int moves;
        bool completed;
        const char* expected;
    };
    const Case cases[] = {
        {5, true, "prewin"},
        {5, false, "gingerbread generate hint"},
        {0, false, "end"},
        {-1, false, ""},
    };
    for (const Case& c : cases)
    {
        TestWorld w;
        Board& board = BuildGrid(w, {"b g o", "o p r"});
        std::string calls;
        auto note = [&](const char* what) { calls += (calls.empty() ? "" : " ") + std::string(what); };
        board.moveLeft = c.moves;
        board.hooks.IsLevelCompleted = [&](Board&) { return c.completed; };
        board.hooks.PreWinAutoPlay = [&](Board&) { note("prewin"); };
        board.hooks.MoveGingerbread = [&](Board&)
        {
            note("gingerbread");
            return false;
        };
        board.hooks.GenerateGingerbread = [&](Board&)
        {
            note("generate");
            return false;
        };
        board.hooks.CheckHint = [&](Board&) { note("hint"); };
        board.hooks.WinOrLose = [&](Board&) { note("end"); };
        board.FindMatches();
        RunUntilStill(w);
        EXPECT_EQ(calls, c.expected) << c.moves;
    }
}

TEST(Cascade, GingerbreadThatMovesStartsAnotherRoutine)
{
    TestWorld w;
    Board& board = BuildGrid(w, {"b g o", "o p r"});
    int moved = 0, hints = 0;
    board.hooks.MoveGingerbread = [&](Board&) { return ++moved == 1; };
    board.hooks.CheckHint = [&](Board&) { ++hints; };
    board.FindMatches();
    RunUntilStill(w);
    // The first routine moved the gingerbread, waited and started a second one, then went on
    // without waiting for it; by the time the second ends the first has left, so it settles too.
    EXPECT_EQ(moved, 2);
    EXPECT_EQ(hints, 2);
    EXPECT_EQ(board.matching, 0);
}

TEST(Cascade, ABoardThatKeepsLiningUpStopsAtThePassLimitWithItsScoreSaturated)
{
    // One colour: every refill lines up again, so without its limit the cascade would never end,
    // and the score, near the top of an int, would wrap round.
    TestWorld w;
    Board& board = BuildGrid(w, {"b b b", "b b b", "b b b"}, "1,0,0,0,0,0");
    board.score = INT32_MAX - 100;
    board.lockSwap = true;
    board.dropTime = 1;
    board.FindMatches();
    RunUntilStill(w);
    EXPECT_TRUE(w.engine.log.Contains("the cascade stops after 50 passes"));
    EXPECT_EQ(board.dropTime, 50);
    EXPECT_EQ(board.score, INT32_MAX);
    EXPECT_TRUE(board.IsStill());
    EXPECT_EQ(board.CheckInvariants(), "");
}
