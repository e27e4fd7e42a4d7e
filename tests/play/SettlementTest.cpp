// Every turn settles: whatever a move sets off, the board ends still, waiting for the player with
// moves left and the turn's end run (or with its final popup open), and the input gate never
// opens before. Two layouts where timed clears overlap: a rainbow swapped onto a plain piece whose
// colour sweep sets off a row breaker that catches a second rainbow (two colour sweeps at once),
// and a rainbow swapped onto a bomb breaker whose converted bombs catch a second rainbow (a colour
// sweep and the cascade it starts inside the one-by-one explosions), also on the board of level 9
// where a run from the command line broke. Each on fifty seeds, since the second rainbow's colour
// is drawn. And a turn that leaves no move hands over a reshuffled board.
#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/Item.h"
#include "platform/Tween.h"
#include "progress/GameData.h"
#include "support/Boards.h"
#include "support/Moves.h"
#include "support/TestWorld.h"
#include "vocabulary/Configure.h"

using D = SWAP_DIRECTION;

namespace
{

const std::vector<std::string> kTwoSweeps = {"g o p r y g", "o p r y g o", "p r @ b b- @",
                                             "r y g o p r", "y g o p r y", "g o p r y g"};
const std::vector<std::string> kSweepInsideConversions = {"g o p r y g", "o p r y g o", "p r @ b* o p",
                                                          "r b @ o p r", "y g o p b y", "g o p r y g"};

enum class Ending
{
    Waiting,  // moves left: the turn's end looks for the next hint
    LastMove, // the level is lost
    Targets,  // the targets are met with moves left: the bonus phase, then the win
};

// The board level 9 had after six moves of a run from the command line (seed 1268) that broke:
// the bomb breaker swapped onto the rainbow beside it turns the blue pieces into bombs, and one of
// them catches the second rainbow, whose colour sweep runs inside the one-by-one explosions.
const std::vector<std::string> kLevelNineBombOntoRainbow = {
    ". . p b p p r . .",    ". b g r o g b o .",     "o p r o p p o p r",
    "b r| g b* @ b g b o",  "kp o b r g r b o kg",   "g b r @ r o g b r",
    "o r kb o kb g kr g g", "c2 c2 g o b b p c2 c2", "c2 c2 r p g b r c2 c2"};

// Plays the swap of (i, j) to the right and steps until the board settles; the first frame on
// which the input gate opened on an unsettled board, or a swap lock released while converted
// pieces still wait, is the fault.
std::string PlayOut(const std::vector<std::string>& rows, uint64_t seed, Ending ending, int i = 2, int j = 2)
{
    TestWorld w(seed);
    Board& board = BuildGrid(w, rows);
    board.moveLeft = ending == Ending::LastMove ? 1 : 5;
    board.target1Left = ending == Ending::Targets ? 0 : 5;
    board.checkHintCall = 0; // the level start's check stopped there: hints are off
    Drag(w, i, j, D::RIGHT);
    std::string fault;
    for (int frame = 0; frame < 60 * 180 && !board.Settled(); ++frame)
    {
        w.Step();
        const bool handed = board.state == GAME_STATE::WAITING_USER_SWAP && !board.lockSwap;
        if (handed && !board.Settled())
            return "frame " + std::to_string(frame) + ": input open: " + board.Unsettled();
        if (!board.lockSwap && !board.changingList.empty())
            return "frame " + std::to_string(frame) + ": the swap lock released while converted pieces wait";
    }
    if (!board.Settled()) return "not settled: " + board.Unsettled();
    switch (ending)
    {
        case Ending::Waiting:
            if (board.checkHintCall != 1) return "the turn's end did not look for a hint";
            break;
        case Ending::LastMove:
            if (!board.FinalPopupOpened()) return "no final popup";
            break;
        case Ending::Targets:
            if (!board.FinalPopupOpened()) return "no final popup";
            // The win is recorded once the bonus phase's last clearing has scored.
            if (GameData::instance->levelStatistics.size() != 1 ||
                GameData::instance->levelStatistics[0].level_score != board.score)
                return "the recorded score is not the board's";
            break;
    }
    return board.CheckInvariants();
}

} // namespace

TEST(Settlement, TwoColourSweepsAtOnceEndTheTurnOnEverySeed)
{
    for (Ending ending : {Ending::Waiting, Ending::LastMove, Ending::Targets})
        for (uint64_t seed = 1; seed <= 50; ++seed)
            EXPECT_EQ(PlayOut(kTwoSweeps, seed, ending), "") << "seed " << seed << ", ending " << int(ending);
}

TEST(Settlement, ARainbowAndBreakerCombinationHoldsTheBoardUntilItsLastPieceOnEverySeed)
{
    for (Ending ending : {Ending::Waiting, Ending::LastMove, Ending::Targets})
        for (uint64_t seed = 1; seed <= 50; ++seed)
            EXPECT_EQ(PlayOut(kSweepInsideConversions, seed, ending), "")
                << "seed " << seed << ", ending " << int(ending);
}

TEST(Settlement, ABombSwappedOntoARainbowBesideASecondRainbowOnLevelNinesBoardSettlesOnEverySeed)
{
    // Before the timed clears were counted, seeds 1 and 10 ended the turn mid-sweep: a board with
    // its swap lock released, clearings running and reachable cells empty.
    for (Ending ending : {Ending::Waiting, Ending::LastMove, Ending::Targets})
        for (uint64_t seed = 1; seed <= 50; ++seed)
            EXPECT_EQ(PlayOut(kLevelNineBombOntoRainbow, seed, ending, 3, 3), "")
                << "seed " << seed << ", ending " << int(ending);
}

TEST(Settlement, ABonusMoveSpentOnACagedPieceStillLetsTheBoardFall)
{
    // Found by the long soak on level 24: the only plain pieces left for the bonus phase are in
    // cages, so its moves break cages and make no special piece; the pieces they free can slide
    // into the cells the line left below them, and the board must fall before the win.
    const std::vector<std::string> cagedAboveTheLine = {". . . .", ". g# r# g#", "r m r r"};
    for (uint64_t seed = 1; seed <= 3; ++seed)
        EXPECT_EQ(PlayOut(cagedAboveTheLine, seed, Ending::Targets, 2, 0), "") << "seed " << seed;
}

TEST(Settlement, ThePlayersNextSwapKeepsItsLockUntilItsOwnTurnHasSettled)
{
    // The combination first; then, as soon as the board takes input, a swap: from its start to
    // the end of its turn the lock holds.
    for (uint64_t seed = 1; seed <= 10; ++seed)
    {
        TestWorld w(seed);
        Board& board = BuildGrid(w, kSweepInsideConversions);
        board.moveLeft = 5;
        Drag(w, 2, 2, D::RIGHT);
        StepUntilSettled(w.engine, board, 60 * 60);
        const std::vector<PlayerSwap> swaps = LegalSwaps(board);
        ASSERT_FALSE(swaps.empty()) << "seed " << seed;
        DragThroughPointer(w.engine, board, swaps.front().i, swaps.front().j, swaps.front().direction);
        ASSERT_TRUE(board.lockSwap) << "seed " << seed;
        int frames = 0;
        while (board.lockSwap && frames < 60 * 60) w.Step(), ++frames;
        EXPECT_EQ(board.Unsettled(), "")
            << "seed " << seed << ": the lock came off after " << frames << " frames";
    }
}

TEST(Settlement, ATurnThatLeavesNoMoveHandsOverAReshuffledBoard)
{
    // No new pieces (the top row is holes): the blue line clears, the rest falls, and no swap is
    // left. The move is made late in the hint's shake, so the check that follows the shake starts
    // during the turn and waits through it on its own 0.1 s schedule, out of step with the turn's
    // end. The turn's end starts the reshuffle itself: the board never takes input without a move.
    TestWorld w;
    Configure::instance->showHint = true;
    Board& board = BuildGrid(w, {". . . .", "g b o p", "b o b p"});
    auto shaking = [&]
    {
        for (const auto& piece : board.GetListItems())
            if (piece && pv::Tweens::IsTweening(piece->gameObject, "HintAnimation")) return true;
        return false;
    };
    for (int frame = 0; frame < 60 * 10 && !shaking(); ++frame) w.Step();
    ASSERT_TRUE(shaking());
    w.Step(72);
    Drag(w, 1, 1, D::BOTTOM);
    bool reshuffled = false;
    for (int frame = 0; frame < 60 * 20 && !(reshuffled && board.Settled()); ++frame)
    {
        w.Step();
        reshuffled = reshuffled || board.state == GAME_STATE::NO_MATCHES_REGENERATING;
        const bool handed = board.state == GAME_STATE::WAITING_USER_SWAP && !board.lockSwap;
        ASSERT_FALSE(handed && !board.HasLegalMove()) << "frame " << frame;
    }
    EXPECT_TRUE(reshuffled);
    EXPECT_EQ(board.Unsettled(), "");
    EXPECT_EQ(board.moveLeft, 19);
}
