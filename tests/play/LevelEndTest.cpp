// A level played to its end: the win on the last move, the bonus phase, the loss, which popup
// ends the level, and the board taking no touch during the target intro.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/Board.h"
#include "level/LevelLoader.h"
#include "board/Item.h"
#include "progress/GameData.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "support/Boards.h"
#include "support/TestWorld.h"
#include "vocabulary/Configure.h"
#include "vocabulary/SettingsKeys.h"

using namespace pv;

namespace
{

// Swapping (1, 2) up makes the top row a line of three blue pieces, and nothing else.
const std::vector<std::string> kRows = {"b b r", "g g b", "r y o"};

Board& Play(TestWorld& w, int moves, const std::string& target, int level = 999)
{
    LevelText t = GridText(kRows);
    t.properties["moves"] = std::to_string(moves);
    t.properties["target_1"] = target;
    t.properties["score_1_star"] = "20";
    t.properties["score_2_star"] = "400";
    t.properties["score_3_star"] = "100000";
    EXPECT_TRUE(w.Load(t.Build()));
    w.Loader().level = level;
    return w.Build();
}

// Steps until the level's final popup opens, remembering every object name of interest seen.
std::set<std::string> PlayOut(TestWorld& w, Board& b, int frames = 60 * 60)
{
    std::set<std::string> seen;
    for (int k = 0; k < frames && !b.FinalPopupOpened(); ++k)
    {
        w.Step();
        for (const char* name : {"CompletedPopup(Clone)", "WinPopup(Clone)", "LosePopup(Clone)"})
            if (GameObject::Find(name)) seen.insert(name);
        if (b.state == GAME_STATE::PRE_WIN_AUTO_PLAYING) seen.insert("bonus phase");
    }
    return seen;
}

} // namespace

TEST(LevelEnd, WinningOnTheLastMoveOpensTheWinPopupAtOnce)
{
    TestWorld w;
    Board& b = Play(w, 1, "2,3,1");
    Drag(w, 1, 2, SWAP_DIRECTION::TOP);
    const auto seen = PlayOut(w, b);
    ASSERT_TRUE(b.FinalPopupOpened());
    EXPECT_EQ(b.state, GAME_STATE::OPENING_POPUP);
    EXPECT_EQ(b.moveLeft, 0);
    EXPECT_TRUE(seen.count("WinPopup(Clone)"));
    EXPECT_FALSE(seen.count("CompletedPopup(Clone)")); // no bonus phase
    EXPECT_FALSE(seen.count("bonus phase"));
    // The result was saved before the popup: best score and stars of level 999.
    EXPECT_EQ(GameData::instance->GetLevelScore(999), b.score);
    EXPECT_EQ(GameData::instance->GetLevelStar(999), b.star);
    EXPECT_GE(b.score, 30);
}

TEST(LevelEnd, TheBonusPhaseSpendsTheMovesLeftAndSetsOffEverySpecialPiece)
{
    TestWorld w;
    Board& b = Play(w, 4, "2,3,1");
    Drag(w, 1, 2, SWAP_DIRECTION::TOP);
    // Until the first move's turn ends, the score counts at scoreItem.
    for (int k = 0; k < 600 && b.state != GAME_STATE::OPENING_POPUP; ++k) w.Step();
    const int beforeBonus = b.score;
    EXPECT_EQ(b.moveLeft, 3);
    const auto seen = PlayOut(w, b);
    ASSERT_TRUE(b.FinalPopupOpened());
    EXPECT_TRUE(seen.count("CompletedPopup(Clone)"));
    EXPECT_TRUE(seen.count("bonus phase"));
    EXPECT_TRUE(seen.count("WinPopup(Clone)"));
    EXPECT_EQ(b.moveLeft, 0);
    EXPECT_TRUE(b.GetAllSpecialItems().empty());
    // Three converted pieces, each cleared at finishedScoreItem at least once.
    EXPECT_GE(b.score - beforeBonus, 3 * Configure::instance->finishedScoreItem);
    EXPECT_EQ(b.destroyingItems + b.droppingItems + b.matching, 0);
    EXPECT_EQ(b.CheckInvariants(), "");
}

TEST(LevelEnd, RunningOutOfMovesOpensTheLosePopupAndSavesNothing)
{
    TestWorld w;
    Board& b = Play(w, 1, "2,40,2");
    Drag(w, 1, 2, SWAP_DIRECTION::TOP);
    const auto seen = PlayOut(w, b);
    ASSERT_TRUE(b.FinalPopupOpened());
    EXPECT_TRUE(seen.count("LosePopup(Clone)"));
    EXPECT_EQ(GameData::instance->GetLevelScore(999), 0);
    EXPECT_EQ(GameData::instance->openedLevel, 1);
}

TEST(LevelEnd, WhichPopupEndsAWin)
{
    struct Case
    {
        int level, moves, modes, rated;
        const char* popup;
    };
    const Case cases[] = {
        {8, 1, 0, 0, "WinPopup(Clone)"},
        {10, 1, 0, 0, "RatePopup(Clone)"},        // every fifth level asks for a rating...
        {10, 1, 0, 1, "WinPopup(Clone)"},         // ...until the game was rated
        {10, 1, 1, 0, "RatePopup(Clone)"},        // the last move asks in the classic series too
        {10, 3, 1, 0, "WinPopupClassic(Clone)"},  // the bonus phase does not
        {10, 3, 0, 0, "RatePopup(Clone)"},
        {8, 3, 1, 0, "WinPopupClassic(Clone)"},
    };
    for (const Case& c : cases)
    {
        TestWorld w;
        PlayerPrefs::SetInt(SettingsKeys::MODES, c.modes);
        PlayerPrefs::SetInt(SettingsKeys::RATE_B, c.rated);
        Board& b = Play(w, c.moves, "2,3,1", c.level);
        Drag(w, 1, 2, SWAP_DIRECTION::TOP);
        PlayOut(w, b);
        EXPECT_TRUE(b.FinalPopupOpened()) << c.level << " " << c.moves;
        EXPECT_NE(GameObject::Find(c.popup), nullptr) << c.level << " " << c.moves << " " << c.modes;
    }
}

TEST(LevelEnd, TouchesDuringTheTargetIntroAreIgnored)
{
    TestWorld w;
    LevelText t = GridText(kRows);
    ASSERT_TRUE(w.Load(t.Build()));
    Board& b = w.BuildGrid();
    const std::vector<std::string> before = GridOf(b);
    EXPECT_EQ(b.state, GAME_STATE::OPENING_POPUP);
    Drag(w, 1, 2, SWAP_DIRECTION::TOP);
    w.Step(30);
    EXPECT_EQ(GridOf(b), before);
    for (int k = 0; k < 200 && b.state != GAME_STATE::WAITING_USER_SWAP; ++k) w.Step();
    EXPECT_EQ(b.moveLeft, 20);
    EXPECT_EQ(GridOf(b), before);
    Drag(w, 1, 2, SWAP_DIRECTION::TOP); // once the player's turn begins, it swaps
    RunUntilStill(w);
    EXPECT_EQ(b.moveLeft, 19);
}
