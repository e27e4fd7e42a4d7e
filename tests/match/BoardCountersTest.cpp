// The counts that routines wait on come down however the animation or routine behind them
// ends: completed, stopped, or its object removed. Shown on the board's own counters, whose
// cascade would otherwise poll for ever. Look next: TweenTest.cpp and RoutineTest.cpp for the
// engine's side of it.
#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/Item.h"
#include "platform/Engine.h"
#include "support/Boards.h"
#include "support/TestWorld.h"

using namespace pv;

namespace
{

// Pieces that make no line under a row of holes: nothing refills, so only what a test starts moves.
const std::vector<std::string> kRows = {". . .", "b g o", "p r y", "o y b"};

// Clears the bottom right piece and lets the two above it fall; returns the lower one, falling.
Item* StartFall(TestWorld& w, Board& board)
{
    PieceAt(board, 3, 2)->Destroy(false);
    while (board.destroyingItems > 0) w.Step();
    w.Step();
    board.Drop();
    w.Step();
    return PieceAt(board, 3, 2);
}

} // namespace

TEST(BoardCounters, AClearingOrAFallCutShortStillCountsDown)
{
    struct Case
    {
        const char* what;
        bool fall;        // else a clearing
        bool removePiece; // else its animations are stopped
    };
    const Case cases[] = {
        {"a clearing whose piece is removed", false, true},
        {"a clearing whose animation is stopped", false, false},
        {"a fall whose piece is removed", true, true},
        {"a fall whose animation is stopped", true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestWorld w;
        Board& board = BuildGrid(w, kRows, "0,0,0,0,0,1");
        Item* piece = nullptr;
        if (c.fall)
            piece = StartFall(w, board);
        else
        {
            piece = PieceAt(board, 2, 1);
            piece->Destroy(false);
            w.Step();
        }
        ASSERT_EQ(c.fall ? board.droppingItems : board.destroyingItems, c.fall ? 2 : 1);
        if (c.removePiece)
            Destroy(piece->gameObject);
        else
            Tweens::StopAll(piece->gameObject);
        w.Step(60);
        EXPECT_EQ(board.destroyingItems, 0);
        EXPECT_EQ(board.droppingItems, 0);
    }
}

TEST(BoardCounters, APieceClearedWhileItFallsCountsBothDownOnce)
{
    TestWorld w;
    Board& board = BuildGrid(w, kRows, "0,0,0,0,0,1");
    StartFall(w, board)->Destroy(false);
    ASSERT_EQ(board.droppingItems, 2);
    ASSERT_EQ(board.destroyingItems, 1);
    w.Step(60);
    EXPECT_EQ(board.droppingItems, 0);
    EXPECT_EQ(board.destroyingItems, 0);
}

TEST(BoardCounters, TheBoardsRoutinesStoppedCountTheirCascadeAndFlightsDown)
{
    TestWorld w;
    Board& board = BuildGrid(w, {". . .", "b b b", "p r y", "o y b"}, "0,0,0,0,0,1");
    board.StartCoroutine(board.CollectItemAnim(Handle<GameObject>(GameObject::Create("flying")), 1));
    board.FindMatches();
    w.Step(2);
    ASSERT_EQ(board.matching, 1);
    ASSERT_GE(board.flyingItems, 1);
    board.StopAllCoroutines();
    EXPECT_EQ(board.matching, 0);
    EXPECT_EQ(board.flyingItems, 0);
}
