// The way through the game as a player taps it, headless on virtual time: the start screen, the
// map, a level's popup, Play, the level won (or lost), and back on the map with the next level's
// popup (or none).
#include <gtest/gtest.h>

#include "board/Board.h"
#include "level/LevelLoader.h"
#include "progress/GameData.h"
#include "meta/MapPopups.h"
#include "meta/MapScene.h"
#include "meta/UILevel.h"
#include "meta/UILevelPopup.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "support/MapWorld.h"
#include "support/Moves.h"
#include "vocabulary/Configure.h"

using namespace pv;

namespace
{

const std::string kLevelPopup = MapPopups::CopyName(MapPopups::LevelPopup());

// Steps until the condition holds or the seconds run out; false when they ran out.
template <class Condition> bool StepUntil(MapWorld& w, Condition done, double seconds)
{
    for (int k = 0; k < seconds * 60; ++k)
    {
        if (done()) return true;
        w.Step();
    }
    return done();
}

GameObject* Child(const std::string& dialog, const char* path)
{
    GameObject* d = MapWorld::Dialog(dialog);
    return d ? d->FindChild(path) : nullptr;
}

// From the start screen to level 1's board, tapping as a player would.
Board& StartLevelOne(MapWorld& w)
{
    w.engine.LoadSceneNow("start");
    w.Step(5);
    w.Tap(Vector2{0, 200});
    EXPECT_TRUE(StepUntil(
        w, [&] { return w.engine.activeScene == "map"; }, 2));
    w.Step(40); // the fade ends
    w.Tap(w.Button(1).button.Get(), 30);
    GameObject* play = Child(kLevelPopup, "PlayButton");
    EXPECT_NE(play, nullptr);
    w.Tap(play);
    EXPECT_EQ(Configure::instance->life, 4);
    EXPECT_TRUE(StepUntil(
        w, [&] { return GameObject::Find("Board") != nullptr; }, 2));
    Board& board = w.GetBoard();
    EXPECT_TRUE(StepUntil(
        w, [&] { return board.state == GAME_STATE::WAITING_USER_SWAP; }, 10));
    EXPECT_EQ(w.Loader().level, 1);
    // A new player's first level opens with the tutorial; this flow skips it.
    GameObject* skip = GameObject::Find("SkipButton");
    EXPECT_NE(skip, nullptr);
    if (skip) w.Tap(skip);
    return board;
}

} // namespace

TEST(MapFlow, StartMapLevelPopupPlayWinAndBackToTheNextLevelsPopup)
{
    MapWorld w;
    Board& board = StartLevelOne(w);

    // The last move wins: the targets are as good as met.
    board.target1Left = board.target2Left = board.target3Left = board.target4Left = 0;
    board.moveLeft = 1;
    const std::vector<PlayerSwap> swaps = LegalSwaps(board);
    ASSERT_FALSE(swaps.empty());
    DragThroughPointer(w.engine, board, swaps[0].i, swaps[0].j, swaps[0].direction);
    GameObject* win = nullptr;
    ASSERT_TRUE(StepUntil(
        w, [&] { return (win = MapWorld::Dialog("WinPopup(Clone)")) != nullptr; }, 10));
    GameObject* next = win->FindChild("ContinueButton");
    w.Step(); // the popup starts: the stars come one by one, then the way on
    EXPECT_FALSE(next->activeSelf());
    ASSERT_TRUE(StepUntil(
        w, [&] { return next->activeSelf(); }, 5));
    EXPECT_EQ(Configure::instance->life, 5); // the win gives the life back
    EXPECT_EQ(GameData::instance->openedLevel, 2);

    w.Step(30);
    w.Tap(next);
    ASSERT_TRUE(StepUntil(
        w, [&] { return w.engine.activeScene == "map"; }, 2));
    w.Step(); // the map starts
    EXPECT_FLOAT_EQ(w.Strip()->localPosition.y, 640 - w.Button(1).gameObject->localPosition.y);
    EXPECT_EQ(w.Button(2).status, MAP_LEVEL_STATUS::CURRENT);
    ASSERT_TRUE(StepUntil(
        w, [&] { return MapWorld::Dialog(kLevelPopup) != nullptr; }, 1));
    w.Step(30);
    EXPECT_EQ(MapWorld::Dialog(kLevelPopup)->GetComponent<UILevelPopup>()->levelText->text, "Level 2");
    EXPECT_EQ(w.Loader().level, 2);
    EXPECT_EQ(Configure::instance->autoPopup, 0);
}

TEST(MapFlow, ALostLevelLeftForTheMapOpensNoPopup)
{
    MapWorld w;
    Board& board = StartLevelOne(w);
    board.moveLeft = 1; // the last move cannot meet the targets
    const std::vector<PlayerSwap> swaps = LegalSwaps(board);
    ASSERT_FALSE(swaps.empty());
    DragThroughPointer(w.engine, board, swaps[0].i, swaps[0].j, swaps[0].direction);
    GameObject* lose = nullptr;
    ASSERT_TRUE(StepUntil(
        w, [&] { return (lose = MapWorld::Dialog("LosePopup(Clone)")) != nullptr; }, 30));
    w.Step(30);
    w.Tap(lose->FindChild("ExitButton"));
    ASSERT_TRUE(StepUntil(
        w, [&] { return w.engine.activeScene == "map"; }, 2));
    w.Step(60);
    EXPECT_EQ(MapWorld::Dialog(kLevelPopup), nullptr);
    EXPECT_EQ(Configure::instance->life, 4); // a lost level keeps the life it cost
    EXPECT_EQ(w.Button(1).status, MAP_LEVEL_STATUS::CURRENT);
}
