// The tutorial: which levels show their overlays, Next and Skip, the guided swap's gate with its
// cue, the end of a level's sequence, and the begin-booster overlays of the map.
#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/Help.h"
#include "board/Item.h"
#include "board/Node.h"
#include "level/LevelLoader.h"
#include "meta/UILevel.h"
#include "platform/GameObject.h"
#include "platform/Storage.h"
#include "platform/Tween.h"
#include "progress/GameData.h"
#include "support/Boards.h"
#include "support/MapWorld.h"
#include "support/Moves.h"
#include "support/Paths.h"
#include "vocabulary/Configure.h"

using namespace pv;

namespace
{

// The shipped level, started by a player whose opened level is `opened`, up to the moment it
// waits for the first swap.
Board& PlayShipped(MapWorld& w, int level, int opened = 1)
{
    GameData::instance->openedLevel = opened;
    const std::string file = SourceDir() + "/assets/Levels/" + std::to_string(level) + ".json";
    EXPECT_TRUE(w.Load(ReadWholeFile(file).value_or(""))) << file;
    w.Loader().level = level;
    return w.Build();
}

// The overlay of that display name, when it is on screen.
GameObject* Shown(const std::string& name)
{
    GameObject* o = GameObject::Find(name);
    return o && o->ActiveInHierarchy() ? o : nullptr;
}

// The map of a player whose opened level is `opened`, with the popup of `level` open.
void OpenPopup(MapWorld& w, int level, int opened)
{
    GameData::instance->openedLevel = opened;
    w.EnterMap();
    w.Tap(w.Button(level).button.Get(), 60);
    ASSERT_NE(MapWorld::Dialog("LevelPopup(Clone)"), nullptr) << level;
}

bool TutorialOver()
{
    return Help::instance && !Help::instance->help && !Help::instance->gameObject->activeSelf();
}

} // namespace

TEST(Help, APlayerSeesALevelsOverlaysUntilThatLevelIsPassed)
{
    struct Case
    {
        int level, opened;
        bool shown;
    };
    const Case cases[] = {
        {1, 1, true},  // a new player
        {2, 2, true},  // the level just opened: its lessons are still to come
        {6, 6, true},  //
        {1, 2, false}, // played again after it was won
        {3, 9, false}, //
        {4, 2, true},  // beyond the opened level (from the command line) is not passed either
    };
    for (const Case& c : cases)
    {
        MapWorld w;
        PlayShipped(w, c.level, c.opened);
        const std::string first = "Level " + std::to_string(c.level) + " Step 1";
        EXPECT_EQ(Shown(first) != nullptr, c.shown) << c.level << " opened " << c.opened;
        EXPECT_EQ(TutorialOver(), !c.shown) << c.level << " opened " << c.opened;
    }
}

TEST(Help, NextLeadsToTheGuidedSwapAndOnlyThatSwapIsTaken)
{
    MapWorld w;
    Board& board = PlayShipped(w, 1);
    ASSERT_NE(Shown("Level 1 Step 1"), nullptr);
    // The first overlay holds the board: a drag on it does nothing.
    Drag(w, 0, 5, SWAP_DIRECTION::BOTTOM);
    RunUntilStill(w);
    EXPECT_EQ(board.moveLeft, 15);

    w.Tap(GameObject::Find("NextButton"));
    EXPECT_EQ(Shown("Level 1 Step 1"), nullptr);
    ASSERT_NE(Shown("Level 1 Step 2"), nullptr);
    EXPECT_EQ(Help::instance->step, 2);
    EXPECT_FALSE(Configure::instance->touchIsSwallowed);

    // The guided piece moved the wrong way: refused, with a shake, and the glove starts over.
    Item* guided = PieceAt(board, 0, 5);
    Drag(w, 0, 5, SWAP_DIRECTION::LEFT);
    EXPECT_FALSE(board.lockSwap);
    EXPECT_TRUE(Tweens::IsTweening(guided->gameObject, "refused"));
    RunUntilStill(w);
    EXPECT_EQ(PieceAt(board, 0, 5), guided);
    EXPECT_EQ(board.moveLeft, 15);

    // A touch on the shade reaches no piece; the guided pieces pulse.
    const Vector3 far = board.nodes[80]->gameObject->TransformPoint(board.NodeLocalPosition(8, 8));
    w.Tap(ReferenceToUi(Camera::main()->WorldToReference(far)));
    EXPECT_TRUE(Tweens::IsTweening(guided->gameObject, "help cue"));
    EXPECT_TRUE(Tweens::IsTweening(PieceAt(board, 1, 5)->gameObject, "help cue"));
    RunUntilStill(w);
    EXPECT_EQ(board.moveLeft, 15);

    Drag(w, 0, 5, SWAP_DIRECTION::BOTTOM);
    EXPECT_EQ(Shown("Level 1 Step 2"), nullptr); // gone as the swap starts
    RunUntilStill(w);
    EXPECT_EQ(board.moveLeft, 14);
    EXPECT_LT(board.target1Left, 20); // three reds are on their way
    ASSERT_NE(Shown("Level 1 Step 3"), nullptr);

    // The last step takes any swap; after it the tutorial is over and the hint is back.
    const std::vector<PlayerSwap> swaps = LegalSwaps(board);
    ASSERT_FALSE(swaps.empty());
    EXPECT_TRUE(PieceAt(board, swaps[0].i, swaps[0].j)->CheckHelpSwapable(swaps[0].direction));
    DragThroughPointer(w.engine, board, swaps[0].i, swaps[0].j, swaps[0].direction);
    RunUntilStill(w);
    EXPECT_EQ(board.moveLeft, 13);
    EXPECT_TRUE(TutorialOver());
    EXPECT_GE(board.checkHintCall, 1);
}

TEST(Help, SkipEndsTheTutorialAndTheIdleHintComesBack)
{
    MapWorld w;
    Configure::instance->showHint = true;
    Board& board = PlayShipped(w, 2, 2);
    ASSERT_NE(Shown("Level 2 Step 1"), nullptr);
    // While an overlay is up the board shows no hint, however long the player waits.
    w.Step(static_cast<int>((Configure::instance->hintDelay + 2) * 60));
    EXPECT_TRUE(board.hintItems.empty());

    w.Tap(GameObject::Find("SkipButton"));
    EXPECT_TRUE(TutorialOver());
    EXPECT_EQ(Help::instance->step, 0);
    EXPECT_FALSE(Configure::instance->touchIsSwallowed);
    EXPECT_FALSE(board.hintItems.empty());
    // Any swap is taken now.
    EXPECT_TRUE(PieceAt(board, 0, 0)->CheckHelpSwapable(SWAP_DIRECTION::RIGHT));
}

TEST(Help, TheMapShowsTheBeginBoosterOverlayWhileItsLevelIsNotPassed)
{
    struct Case
    {
        int level, opened;
        bool shown;
    };
    const Case cases[] = {{10, 10, true}, {10, 11, false}, {9, 10, false}};
    for (const Case& c : cases)
    {
        MapWorld w;
        OpenPopup(w, c.level, c.opened);
        EXPECT_EQ(Shown("Level 10 Begin Step 1") != nullptr, c.shown) << c.level << " opened " << c.opened;
    }
}

TEST(Help, TheMapOverlayGoesWithItsBoosterOrItsPopup)
{
    {
        // A tap on the begin booster it points at answers it.
        MapWorld w;
        OpenPopup(w, 10, 10);
        ASSERT_NE(Shown("Level 10 Begin Step 1"), nullptr);
        w.Tap(GameObject::Find("BeginBooster1"));
        EXPECT_EQ(Shown("Level 10 Begin Step 1"), nullptr);
    }
    {
        // While it is up the popup's other buttons take no tap; closing the popup takes the
        // overlay with it.
        MapWorld w;
        OpenPopup(w, 10, 10);
        const int lives = Configure::instance->life;
        GameObject* popup = MapWorld::Dialog("LevelPopup(Clone)");
        for (const char* button : {"Close", "PlayButton"})
        {
            w.Tap(popup->FindChild(button), 60);
            ASSERT_NE(MapWorld::Dialog("LevelPopup(Clone)"), nullptr) << button;
            EXPECT_NE(Shown("Level 10 Begin Step 1"), nullptr) << button;
        }
        EXPECT_EQ(Configure::instance->life, lives) << "no level started";
        w.CloseDialog("LevelPopup(Clone)");
        EXPECT_EQ(Shown("Level 10 Begin Step 1"), nullptr);
    }
    {
        // After another level's popup, level 10's still shows its overlay.
        MapWorld w;
        OpenPopup(w, 9, 10);
        w.Tap(MapWorld::Dialog("LevelPopup(Clone)")->FindChild("Close"), 60);
        w.Tap(w.Button(10).button.Get(), 60);
        EXPECT_NE(Shown("Level 10 Begin Step 1"), nullptr);
    }
}

TEST(Help, EachBeginBoosterLevelHasItsOwnOverlay)
{
    for (int level : {20, 23})
    {
        MapWorld w;
        GameData::instance->openedLevel = level;
        w.EnterMap();
        w.Loader().level = level;
        Help::instance->ShowOnMap();
        EXPECT_NE(Shown("Level " + std::to_string(level) + " Begin Step 1"), nullptr) << level;
        EXPECT_EQ(Help::instance->step, 1);
    }
}
