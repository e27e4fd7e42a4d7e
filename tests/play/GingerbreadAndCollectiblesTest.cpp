// Gingerbread and collectibles: the climb past holes and pass-through cells, what blocks it, the
// escape from the top row, the birth of gingerbread at the end of a move and what stops it, the
// collectibles the refill wants, and collecting at exits one per cascade pass. Small fixed boards,
// virtual time.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/Board.h"
#include "board/Node.h"
#include "board/Prefabs.h"
#include "level/LevelLoader.h"
#include "board/Item.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "presentation/AudioManager.h"
#include "support/Boards.h"
#include "support/Moves.h"
#include "support/TestWorld.h"
#include "vocabulary/Configure.h"

using T = ITEM_TYPE;
using D = SWAP_DIRECTION;

namespace
{

// The rows as a level with these targets and properties.
Board& Grid(TestWorld& w, const std::vector<std::string>& rows, const std::vector<std::string>& targets,
            const nlohmann::json& properties = nlohmann::json::object())
{
    LevelText t = GridText(rows);
    for (size_t k = 0; k < 4; ++k)
        t.properties["target_" + std::to_string(k + 1)] = k < targets.size() ? targets[k] : "";
    for (auto& [key, value] : properties.items()) t.properties[key] = value;
    EXPECT_TRUE(w.LoadBoard(t.Build()));
    return w.Build();
}

// Gingerbread of every colour, born in column 0, two at most.
const nlohmann::json kGingerbread = {{"gingerbread", "1,1,1,1,1,1"},
                                     {"gingerbread_weight", "1,1,1,1,1,1"},
                                     {"gingerbread_generate_marker", "0"},
                                     {"gingerbread_max_on_board", 2}};

int Played(TestWorld& w, const std::string& clip)
{
    return static_cast<pv::RecordingAudio&>(*w.engine.audio).CountOf(clip);
}

} // namespace

TEST(Gingerbread, EachClimbsPastTheMovablePieceAboveOrStaysWhenBlocked)
{
    TestWorld w;
    // Column by column: a plain climb; holes up to the top (escape); a pass-through cell with a
    // piece above it (skipped); a pass-through cell under a chocolate (blocked); the top row
    // (escape); two in a row (both climb); two under a chocolate (both stay); a cage.
    Board& b = Grid(w,
                    {"o  .  o  c1 Gb o  c1 g", "b  .  _  _  p  Gr Gr p", "Gy .  Go Gb o  Gg Gg Gy#",
                     "r  Gp y  y  r  b  o  y"},
                    {"11,3"}, kGingerbread);
    Item* escapedLow = PieceAt(b, 3, 1);
    Item* escapedTop = PieceAt(b, 0, 4);
    Item* climber = PieceAt(b, 2, 0);
    EXPECT_EQ(b.GetUpperItem(&w.NodeAt(2, 2)), PieceAt(b, 0, 2));
    EXPECT_EQ(b.GetUpperItem(&w.NodeAt(2, 3)), PieceAt(b, 2, 3)) << "blocked beyond a skipped cell";
    EXPECT_EQ(b.GetUpperItem(&w.NodeAt(3, 1)), nullptr);

    ASSERT_TRUE(b.MoveGingerbread());
    EXPECT_EQ(GridOf(b), (std::vector<std::string>{"o . Go c1 " + TokenOf(escapedTop->type) + " Gr c1 g",
                                                   "Gy . _ _ p Gg Gr p", "b . o Gb o o Gg Gy#",
                                                   "r " + TokenOf(escapedLow->type) + " y y r b o y"}));
    for (const Item* escaped : {escapedLow, escapedTop})
    {
        EXPECT_TRUE(escaped->IsCookie());
        EXPECT_EQ(Item::GetCookie(escaped->type), escaped->type);
        EXPECT_EQ(ItemColor(escaped->type), escaped->color);
    }
    EXPECT_TRUE(b.skipGenerateGingerbread);
    EXPECT_EQ(b.target1Left, 3);
    EXPECT_EQ(Played(w, AudioManager::instance->gingerbreadExplode), 2);
    EXPECT_EQ(w.CountRoots("Escaping Gingerbread"), 2);

    // The climb is a slide of swapTime seconds, the gingerbread in front.
    const float from = b.NodeLocalPosition(2, 0).y, to = b.NodeLocalPosition(1, 0).y;
    w.Step(1 + static_cast<int>(Configure::instance->swapTime * 60) / 2);
    const float y = climber->gameObject->localPosition.y;
    EXPECT_GT(y, from + 0.2f * b.NodeSize());
    EXPECT_LT(y, to - 0.2f * b.NodeSize());
    EXPECT_EQ(climber->Sprite()->sortingOrder, 1);
    w.Step(30);
    EXPECT_FLOAT_EQ(climber->gameObject->localPosition.y, to);
    EXPECT_EQ(climber->Sprite()->sortingOrder, 0);
    EXPECT_EQ(w.CountRoots("Escaping Gingerbread"), 0);
    EXPECT_FALSE(climber->swapItem) << "a later drag must not find the climb's partner";

    // Once per player move.
    EXPECT_FALSE(b.MoveGingerbread());
    EXPECT_EQ(GridOf(b)[1], "Gy . _ _ p Gg Gr p");
}

TEST(Gingerbread, OneThatEscapesAtTheEndOfAMoveCountsForNothingAndNoneIsBornThen)
{
    TestWorld w(3); // a seed whose refills leave a swap for the second move
    // No new piece is blue, so nothing lines up with the blue gingerbread.
    nlohmann::json properties = kGingerbread;
    properties["cookies"] = properties["cookies_weight"] = "0,1,1,1,1,1";
    Board& b = Grid(w, {"Gb o p g y", "o r r b r", "p y b o g", "y g o p b"}, {"11,3"}, properties);
    b.skipGingerbreadCount = 2; // a gingerbread would be born for sure
    Drag(w, 1, 3, D::RIGHT);
    RunUntilStill(w);
    EXPECT_TRUE(b.GingerbreadOnBoard().empty());
    EXPECT_EQ(b.target1Left, 3);
    EXPECT_EQ(b.skipGingerbreadCount, 2);

    // The next move brings one.
    const std::vector<PlayerSwap> swaps = LegalSwaps(b);
    ASSERT_FALSE(swaps.empty());
    Drag(w, swaps[0].i, swaps[0].j, swaps[0].direction);
    RunUntilStill(w);
    EXPECT_EQ(Played(w, AudioManager::instance->gingerbread), 1);
    EXPECT_TRUE(!b.GingerbreadOnBoard().empty() || b.target1Left == 2) << "born, or born and cleared";
    EXPECT_EQ(b.skipGingerbreadCount, 0);
}

TEST(Gingerbread, AtMostTwoEndsOfMoveInARowGoWithout)
{
    TestWorld w(5);
    Board& b = Grid(w, {". . .", "o r b", "p y g"}, {"11,3"}, kGingerbread);
    int run = 0, longest = 0, born = 0;
    for (int move = 0; move < 60; ++move)
    {
        b.generatingGingerbread = b.skipGenerateGingerbread = false; // a new drag
        if (b.GenerateGingerbread())
        {
            ++born;
            run = 0;
            Item* g = PieceAt(b, 2, 0);
            EXPECT_TRUE(g->IsGingerbread());
            g->color = 2;
            g->ChangeSpriteAndType(2); // back to a plain piece, so the limit is never reached
        }
        else
            longest = std::max(longest, ++run);
    }
    EXPECT_EQ(longest, 2);
    EXPECT_GT(born, 10);
    EXPECT_LT(born, 60);
}

TEST(Gingerbread, NoneIsBornWhenSomethingStandsInTheWay)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> rows;
        std::string target;
        std::function<void(Board&)> before;
        bool born;
    };
    const Case cases[] = {
        {"a plain piece at the bottom of the marked column", {". .", "o r", "p y"}, "11,3", {}, true},
        {"a breaker", {". .", "o r", "p| y"}, "11,3", {}, true},
        {"two on the board, two at most", {". .", "Gb Gr", "p y"}, "11,3", {}, false},
        {"the target met", {". .", "o r", "p y"}, "11,0", {}, false},
        {"already born this move",
         {". .", "o r", "p y"},
         "11,3",
         [](Board& b) { b.generatingGingerbread = true; },
         false},
        {"one escaped this move",
         {". .", "o r", "p y"},
         "11,3",
         [](Board& b) { b.skipGenerateGingerbread = true; },
         false},
        {"a gingerbread right above", {". .", "Gb r", "p y"}, "11,3", {}, false},
        {"an empty cell", {". .", "o r", "0 y"}, "11,3", {}, false},
        {"a marshmallow", {". .", "o r", "m y"}, "11,3", {}, false},
        {"a chocolate", {". .", "o r", "c2 y"}, "11,3", {}, false},
        {"a collectible", {". .", "o r", "$4 y"}, "11,3", {}, false},
    };
    for (const Case& c : cases)
    {
        TestWorld w;
        Board& b = Grid(w, c.rows, {c.target}, kGingerbread);
        b.skipGingerbreadCount = 2; // the draw cannot skip
        if (c.before) c.before(b);
        const T before = PieceAt(b, 2, 0) ? PieceAt(b, 2, 0)->type : T::NONE;
        EXPECT_EQ(b.GenerateGingerbread(), c.born) << c.what;
        const Item* bottom = PieceAt(b, 2, 0);
        if (c.born)
        {
            ASSERT_TRUE(bottom->IsGingerbread()) << c.what;
            EXPECT_EQ(bottom->color, ItemColor(bottom->type));
            EXPECT_EQ(bottom->Sprite()->picture, ItemPrefab(bottom->type));
            EXPECT_EQ(Played(w, AudioManager::instance->gingerbread), 1);
        }
        else
            EXPECT_EQ(bottom ? bottom->type : T::NONE, before) << c.what;
    }
}

TEST(Gingerbread, TheBoardIsReleasedOnlyByTheRoutineThatEndsTheTurnLast)
{
    TestWorld w;
    // The move clears the reds; the gingerbread then climbs, which starts another cascade routine.
    Board& b = Grid(w, {". . . . .", "o r r b r", "p y b o g", "Gy g o p b"}, {"11,3"},
                    {{"gingerbread", "0,0,0,0,0,1"},
                     {"gingerbread_weight", "0,0,0,0,0,1"},
                     {"gingerbread_generate_marker", "0"},
                     {"gingerbread_max_on_board", 1}});
    Drag(w, 1, 3, D::RIGHT);
    RunUntilStill(w);
    EXPECT_EQ(GridOf(b)[2], "Gy y b o g");
    // The player's next swap starts at once; no routine of the last move may unlock the board.
    b.lockSwap = true;
    w.Step(60);
    EXPECT_TRUE(b.lockSwap);
    EXPECT_EQ(b.matching, 0);
}

TEST(Collectibles, TheRefillWantsOneEntryPerMissingPieceUpToTheLimit)
{
    struct Case
    {
        std::vector<std::string> targets;
        int maxOnBoard;
        std::vector<T> wanted;
    };
    const Case cases[] = {
        {{"5,4,3"}, 2, {T::COLLECTIBLE_3, T::COLLECTIBLE_3, T::COLLECTIBLE_3}},
        {{"5,4,3"}, 1, {}},
        {{"5,1,3", "2,5,1", "5,2,7"}, 3, {T::COLLECTIBLE_7, T::COLLECTIBLE_7}},
        {{"2,5,1"}, 3, {}},
    };
    for (const Case& c : cases)
    {
        TestWorld w;
        Board& b =
            Grid(w, {". . .", "$3 o r", "p y g"}, c.targets, {{"collectible_max_on_board", c.maxOnBoard}});
        EXPECT_EQ(b.CollectibleOnBoard(0), 1);
        EXPECT_EQ(b.CollectibleOnBoard(3), 1);
        EXPECT_EQ(b.CollectibleOnBoard(7), 0);
        EXPECT_EQ(b.CheckGenerateCollectible(), c.wanted) << c.targets[0] << " max " << c.maxOnBoard;
    }
}

TEST(Collectibles, TwoThatReachExitsInOneDropAreCollectedOnePassApart)
{
    TestWorld w;
    Board& b =
        Grid(w, {". . .", "$1 b $1", "g g g"}, {"5,2,1", "1,1000"}, {{"collectible_collect_marker", "0,2"}});
    const std::vector<ClearSeen>& cleared = WatchClearings(w);
    b.dropTime = 1;
    b.FindMatches();
    w.Step(); // the line starts clearing
    ASSERT_EQ(b.destroyingItems, 3);
    for (int frame = 0; frame < 600 && b.target1Left == 2; ++frame) w.Step();
    ASSERT_NE(pv::GameObject::Find("Flying Collectible"), nullptr);
    EXPECT_EQ(pv::GameObject::Find("Flying Collectible")->GetComponent<pv::SpriteRenderer>()->picture,
              Configure::Collectible1());
    RunUntilStill(w);
    std::vector<std::pair<int, int>> collected; // (column, cascade pass)
    for (const ClearSeen& c : cleared)
        if (c.type >= ITEM_TYPE::COLLECTIBLE_1 && c.type <= ITEM_TYPE::COLLECTIBLE_20) collected.emplace_back(c.j, c.pass);
    EXPECT_EQ(collected, (std::vector<std::pair<int, int>>{{0, 2}, {2, 3}}));
    EXPECT_EQ(b.target1Left, 0);
    EXPECT_EQ(b.CollectibleOnBoard(0), 0);
    EXPECT_EQ(b.score, (3 + 2 + 3) * Configure::instance->scoreItem) << "each scores at its pass";
    EXPECT_EQ(Played(w, AudioManager::instance->collectibleExplode), 2);
}

TEST(Collectibles, OnlyOnesOnAnExitThatATargetStillWantsAreCollected)
{
    struct Case
    {
        const char* what;
        std::string piece; // the token of cell (2, 0)
        std::string target;
        bool collected;
    };
    const Case cases[] = {
        {"the number a target wants", "$1", "5,2,1", true},
        {"another number", "$2", "5,2,1", false},
        {"a target already met", "$1", "5,0,1", false},
        {"a caged one", "$1#", "5,2,1", false},
    };
    for (const Case& c : cases)
    {
        TestWorld w;
        // Exits: the bottom of column 0 and cell 4 (row 1, column 1); (2, 2) is no exit.
        Board& b = Grid(w, {". . .", "o " + c.piece + " b", c.piece + " y " + c.piece}, {c.target},
                        {{"collectible_collect_marker", "0"}, {"collectible_collect_node_marker", "4"}});
        const int left = b.target1Left;
        int collected = 0;
        while (b.CollectCollectible()) ++collected;
        EXPECT_EQ(collected, c.collected ? 2 : 0) << c.what;
        EXPECT_EQ(b.target1Left, left - collected) << c.what;
        RunUntilStill(w);
        EXPECT_TRUE(PieceAt(b, 2, 2)->IsCollectible()) << c.what << ": not an exit";
    }
}
