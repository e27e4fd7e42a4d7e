// The cascade routine: passes while lines remain with the score multiplier rising, the settlement
// of the turn, several routines at once, and the board left whole afterwards.
#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/Node.h"
#include "board/Item.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "presentation/AudioManager.h"
#include "support/Boards.h"
#include "support/TestWorld.h"
#include "vocabulary/Configure.h"

using D = SWAP_DIRECTION;

namespace
{

int Played(TestWorld& w, const std::string& clip)
{
    return static_cast<pv::RecordingAudio&>(*w.engine.audio).CountOf(clip);
}

int Encouragements(TestWorld& w)
{
    const AudioManager& audio = *AudioManager::instance;
    return Played(w, audio.amazing) + Played(w, audio.exellent) + Played(w, audio.great);
}

} // namespace

TEST(Cascade, AThreePassCascadeScoresEachPassAtItsMultiplier)
{
    // The swap makes the red row; the fall makes a blue row, then a yellow one. No new pieces:
    // the top row is holes.
    TestWorld w;
    Board& board = BuildGrid(w, {". . . .", "o y y p", "y b r g", "r r b b"});
    board.moveLeft = 5;
    Drag(w, 3, 2, D::TOP);
    RunUntilStill(w);
    const int s = Configure::instance->scoreItem;
    EXPECT_EQ(board.score, 3 * 1 * s + 3 * 2 * s + 3 * 3 * s);
    EXPECT_EQ(board.dropTime, 3);
    // After the last fall the purple slides from the column on its right into the bottom row.
    EXPECT_EQ(GridOf(board), (std::vector<std::string>{". . . .", "0 0 0 0", "0 0 0 0", "o 0 p g"}));
    EXPECT_EQ(Encouragements(w), 1) << "the third pass reaches the encouragement";
    EXPECT_EQ(board.checkHintCall, 1) << "the turn ends by looking for the next hint";
    EXPECT_EQ(board.CheckInvariants(), "");
}

TEST(Cascade, OnlyTheLastRoutineSettlesTheTurn)
{
    // On the last move each settlement would open the level's end: it opens once.
    TestWorld w;
    Board& board = BuildGrid(w, {". . . .", "o y b p", "y b r g", "r r g b"});
    board.moveLeft = 0;
    board.lockSwap = true;
    board.FindMatches();
    board.FindMatches();
    board.FindMatches();
    EXPECT_EQ(board.matching, 3);
    RunUntilStill(w);
    EXPECT_EQ(Played(w, AudioManager::instance->UIPopupLose), 1);
    w.Step(15); // the release comes 0.2 s after the settlement
    EXPECT_EQ(board.matching, 0);
    EXPECT_FALSE(board.lockSwap);
}

TEST(Cascade, TheSettlementEndsTheTurnByItsMovesAndTargets)
{
    struct Case
    {
        int moves;
        bool completed;
        GAME_STATE state; // once still
        bool hint, lost;
    };
    const Case cases[] = {
        {5, true, GAME_STATE::OPENING_POPUP, false, false}, // the bonus phase, then the win
        {5, false, GAME_STATE::WAITING_USER_SWAP, true, false},
        {0, false, GAME_STATE::OPENING_POPUP, false, true},
        {-1, false, GAME_STATE::WAITING_USER_SWAP, false, false},
    };
    for (const Case& c : cases)
    {
        TestWorld w;
        Board& board = BuildGrid(w, {"b g o", "o p r"});
        board.moveLeft = c.moves;
        board.target1Left = c.completed ? 0 : 3;
        board.checkHintCall = 0; // the level start's check stopped there: hints are off
        board.FindMatches();
        RunUntilStill(w);
        EXPECT_EQ(board.state, c.state) << c.moves;
        EXPECT_EQ(board.checkHintCall == 1, c.hint) << c.moves;
        EXPECT_EQ(Played(w, AudioManager::instance->UIPopupLose) == 1, c.lost) << c.moves;
        if (c.completed)
        {
            EXPECT_TRUE(board.FinalPopupOpened()) << "the bonus phase ends in the win popup";
        }
    }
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
