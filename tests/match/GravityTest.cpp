// Falling and refilling: straight falls past pass-through cells and onto holes and pieces that
// cannot move, slides around them preferring the upper left, the refill's stacked start
// positions, the pieces that need no animation, and the limits on marshmallows and collectibles.
#include <gtest/gtest.h>

#include <set>

#include "board/Board.h"
#include "board/Item.h"
#include "board/Node.h"
#include "level/LevelLoader.h"
#include "platform/Engine.h"
#include "support/Boards.h"
#include "support/TestWorld.h"
#include "vocabulary/Configure.h"

using pv::Vector3;
using T = ITEM_TYPE;

namespace
{

// Clears the pieces of the cells and steps until their clearings have ended.
void Clear(TestWorld& w, std::initializer_list<std::pair<int, int>> cells)
{
    for (auto [i, j] : cells) PieceAt(w.GetBoard(), i, j)->Destroy(false);
    while (w.GetBoard().destroyingItems > 0) w.Step();
    w.Step();
}

float RowsAbove(const Board& board, const Item* piece, int i, int j)
{
    return (piece->gameObject->localPosition.y - const_cast<Board&>(board).NodeLocalPosition(i, j).y) /
           board.NodeSize();
}

} // namespace

TEST(Gravity, UnderAnythingThatStopsFallsACellFillsOnlyBySlidingFromTheUpperLeft)
{
    // Below a hole, a pass-through cell with nothing above, a chocolate, a rock candy or a caged
    // piece, the middle cell of the bottom row cannot be reached from the top; both upper
    // neighbours hold pieces that can move, and the upper left one slides in.
    const char* blockers[] = {".", "c2", "kr", "y#"};
    for (const char* blocker : blockers)
    {
        TestWorld w;
        Board& board = BuildGrid(w, {"b g o", std::string("p ") + blocker + " r", "o y b"}, "0,0,0,0,0,1");
        Clear(w, {{2, 1}});
        EXPECT_FALSE(board.GetNode(2, 1)->CanGenerateNewItem()) << blocker;
        Item* slider = PieceAt(board, 1, 0);
        board.Drop();
        EXPECT_EQ(PieceAt(board, 2, 1), slider) << blocker;
        // The clearing below hit the chocolate once; nothing else is hit by a yellow.
        const std::string after = std::string(blocker) == "c2" ? "c1" : blocker;
        EXPECT_EQ(GridOf(board)[1].substr(2), after + " r") << blocker;
        ASSERT_EQ(slider->dropPath.size(), 2u) << blocker;
        EXPECT_EQ(slider->dropPath.front(), board.NodeLocalPosition(1, 0));
        EXPECT_EQ(slider->dropPath.back(), board.NodeLocalPosition(2, 1));
        // The column the slide came from refills: the blue falls one cell, a new piece above it.
        EXPECT_EQ(GridOf(board)[0].substr(0, 1), "y") << blocker;
        EXPECT_EQ(PieceAt(board, 1, 0)->type, T::COOKIE_1) << blocker;
        RunUntilStill(w);
        EXPECT_EQ(board.CheckInvariants(), "") << blocker;
    }
}

TEST(Gravity, APieceFallsThroughAPassThroughCellAndNeverRestsInIt)
{
    TestWorld w;
    Board& board = BuildGrid(w, {"b g o", "p _ r", "o y b"}, "0,0,0,0,0,1");
    Item* green = PieceAt(board, 0, 1);
    Clear(w, {{2, 1}});
    board.Drop();
    EXPECT_EQ(PieceAt(board, 2, 1), green);
    EXPECT_FALSE(board.GetNode(1, 1)->item);
    EXPECT_EQ(GridOf(board)[0], "b y o");
    RunUntilStill(w);
    EXPECT_EQ(GridOf(board), (std::vector<std::string>{"b y o", "p _ r", "o g b"}));
}

TEST(Gravity, AGridBuiltAgainFallsByItsNewCells)
{
    // The falls keep each cell's tile from the first drop of a grid: a grid built again, of the
    // same size, falls by its own cells and into its own nodes.
    TestWorld w;
    Board& board = BuildGrid(w, {"b g o", "p _ r", "o y b"}, "0,0,0,0,0,1");
    Clear(w, {{2, 1}});
    board.Drop();
    RunUntilStill(w);
    ASSERT_TRUE(w.LoadBoard(GridText({"b g o", "p 0 r", "o y b"}, "0,0,0,0,0,1").Build()));
    board.GenerateBoard();
    Item* green = PieceAt(board, 0, 1);
    Item* between = PieceAt(board, 1, 1);
    ASSERT_TRUE(green && !between);
    Clear(w, {{2, 1}});
    board.Drop();
    EXPECT_EQ(PieceAt(board, 2, 1), green);
    EXPECT_EQ(green->node.Get(), board.GetNode(2, 1));
    ASSERT_TRUE(PieceAt(board, 1, 1) && PieceAt(board, 0, 1));
    EXPECT_EQ(PieceAt(board, 0, 1)->node.Get(), board.GetNode(0, 1));
    RunUntilStill(w);
    EXPECT_EQ(board.CheckInvariants(), "");
}

TEST(Gravity, NewPiecesStartStackedAboveTheBoardAndFallTheSameDistance)
{
    TestWorld w;
    Board& board = BuildGrid(w, {"b g", "p r", "o y", "g b"}, "0,0,0,0,0,1");
    Clear(w, {{1, 0}, {2, 0}});
    board.Drop();
    // The blue falls two cells; the two new pieces start two cells above their own cells.
    EXPECT_EQ(PieceAt(board, 2, 0)->type, T::COOKIE_1);
    EXPECT_FLOAT_EQ(RowsAbove(board, PieceAt(board, 2, 0), 2, 0), 2);
    EXPECT_NEAR(RowsAbove(board, PieceAt(board, 1, 0), 1, 0), 2, 1e-4);
    EXPECT_NEAR(RowsAbove(board, PieceAt(board, 0, 0), 0, 0), 2, 1e-4);
    EXPECT_EQ(board.droppingItems, 3);
    // Two cells at dropTime seconds each.
    w.Step(static_cast<int>(2 * Configure::instance->dropTime * 60) + 1);
    EXPECT_EQ(board.droppingItems, 0);
}

TEST(Gravity, PassThroughCellsAtTheTopLowerTheStack)
{
    TestWorld w;
    Board& board = BuildGrid(w, {"_ b", "_ g", "o p", "r y"}, "0,0,0,0,0,1");
    Clear(w, {{2, 0}, {3, 0}});
    board.Drop();
    // Without the two pass-through cells they would start four cells up; here two.
    EXPECT_NEAR(RowsAbove(board, PieceAt(board, 3, 0), 3, 0), 2, 1e-4);
    EXPECT_NEAR(RowsAbove(board, PieceAt(board, 2, 0), 2, 0), 2, 1e-4);
}

TEST(Gravity, APieceAlreadyInItsCellIsNotAnimated)
{
    TestWorld w;
    Board& board = BuildGrid(w, {"b g", "o p"});
    Item* near = PieceAt(board, 1, 0);
    near->gameObject->localPosition += Vector3{0.05f, 0.08f, 0};
    near->Drop();
    EXPECT_FALSE(near->dropping);
    EXPECT_EQ(board.droppingItems, 0);
    Item* far = PieceAt(board, 1, 1);
    far->gameObject->localPosition += Vector3{0, 0.2f, 0};
    far->Drop();
    EXPECT_TRUE(far->dropping);
    EXPECT_EQ(board.droppingItems, 1);
}

TEST(Gravity, APieceClearedInMidFallReleasesItsCount)
{
    TestWorld w;
    Board& board = BuildGrid(w, {".", "b", "g", "p", "o", "r"});
    Clear(w, {{3, 0}, {4, 0}, {5, 0}});
    board.Drop();
    EXPECT_EQ(board.droppingItems, 2); // three cells each, longer than a clearing
    Item* green = PieceAt(board, 5, 0);
    green->Destroy(false);
    int lowest = board.droppingItems;
    for (int k = 0; k < 40; ++k)
    {
        w.Step();
        lowest = std::min(lowest, board.droppingItems);
        if (k == 14)
        {
            EXPECT_EQ(board.droppingItems, 1) << "the green's share went with its clearing";
        }
    }
    EXPECT_EQ(board.droppingItems, 0);
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(board.destroyingItems, 0);
    EXPECT_EQ(GridOf(board), (std::vector<std::string>{".", "0", "0", "0", "b", "0"}));
}

TEST(Gravity, APieceGivenALowerCellInMidFallEndsInIt)
{
    // Found by the soak on classic level 5: a timed clear's fall beside the cascade's moved a
    // falling piece one cell further down, and the piece came to rest in the cell above it.
    TestWorld w;
    Board& board = BuildGrid(w, {".", "b", "g", "p", "o", "r"});
    Clear(w, {{2, 0}, {3, 0}, {4, 0}});
    board.Drop(); // the blue piece falls three cells, longer than a clearing
    Item* blue = PieceAt(board, 4, 0);
    PieceAt(board, 5, 0)->Destroy(false);
    while (board.destroyingItems > 0) w.Step();
    ASSERT_TRUE(blue->dropping);
    board.Drop();
    for (int k = 0; k < 60 && board.droppingItems > 0; ++k) w.Step();
    EXPECT_EQ(GridOf(board), (std::vector<std::string>{".", "0", "0", "0", "0", "b"}));
    EXPECT_FLOAT_EQ(RowsAbove(board, blue, 5, 0), 0);
    EXPECT_EQ(board.CheckInvariants(), "");
}

TEST(Gravity, ARefillMakesOneMarshmallowAtMost)
{
    int withOne = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed)
    {
        TestWorld w(seed);
        LevelText t = GridText({"b g o p r", "o p r b g", "r b g o p"}, "0,0,0,0,0,1");
        t.properties["target_1"] = "3,20"; // marshmallows wanted: every refill may make one
        ASSERT_TRUE(w.LoadBoard(t.Build()));
        Board& board = w.Build();
        ASSERT_TRUE(board.CheckGenerateMarshmallow());
        Clear(w, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}});
        board.Drop();
        int marshmallows = 0;
        for (auto& n : board.nodes) marshmallows += n->item && n->item->IsMarshmallow();
        EXPECT_LE(marshmallows, 1) << seed;
        withOne += marshmallows;
    }
    EXPECT_GT(withOne, 0);
}

TEST(Gravity, CollectiblesAppearOnlyInTheTopRowOfTheirColumns)
{
    std::set<int> columns;
    int none = 0;
    for (uint64_t seed = 1; seed <= 16; ++seed)
    {
        TestWorld w(seed);
        LevelText t = GridText({"b g o p", "o p r b", "r b g o"}, "0,0,0,0,0,1");
        t.properties["collectible_generate_marker"] = "1,3";
        t.properties["target_1"] = "5,1,3"; // one collectible number 3 still wanted
        t.properties["collectible_max_on_board"] = 1;
        ASSERT_TRUE(w.LoadBoard(t.Build()));
        Board& board = w.Build();
        ASSERT_EQ(board.CheckGenerateCollectible(), std::vector<T>{T::COLLECTIBLE_3});
        Clear(w, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}});
        board.Drop();
        int found = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j)
                if (PieceAt(board, i, j)->IsCollectible())
                {
                    EXPECT_EQ(i, 0) << seed;
                    columns.insert(j);
                    ++found;
                }
        none += found == 0;
    }
    EXPECT_EQ(columns, (std::set<int>{1, 3}));
    EXPECT_GT(none, 0) << "each one only with probability one half";
}

TEST(Gravity, TheSourceOfASlideAndItsPath)
{
    // (3,1) is empty under a hole. Its upper left (2,0) is an empty pass-through cell whose own
    // source is the movable piece at its upper right, (1,1) (the one straight above it rests on
    // the pass-through cell and never falls into it). So the red at (1,1) slides down through
    // (2,0) into (3,1): the path is (3,1), (2,0), and the source's cell is added by the move.
    TestWorld w;
    Board& board = BuildGrid(w, {"b g o", "p r y", "_ . g", "o 0 b"}, "0,0,0,0,0,1");
    Node* cell = board.GetNode(3, 1);
    EXPECT_EQ(cell->GetSourceNode(), board.GetNode(1, 1));
    const std::vector<Vector3> path = cell->GetMovePath();
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[0], board.NodeLocalPosition(3, 1));
    EXPECT_EQ(path[1], board.NodeLocalPosition(2, 0));
    board.Drop();
    Item* slid = PieceAt(board, 3, 1);
    EXPECT_EQ(slid->type, T::COOKIE_5);
    ASSERT_EQ(slid->dropPath.size(), 3u);
    EXPECT_EQ(slid->dropPath.front(), board.NodeLocalPosition(1, 1));
    EXPECT_EQ(GridOf(board)[1], "p g y") << "the green above falls into the red's cell";
    RunUntilStill(w);
    EXPECT_NEAR(slid->gameObject->localPosition.x, board.NodeLocalPosition(3, 1).x, 1e-4);
    EXPECT_NEAR(slid->gameObject->localPosition.y, board.NodeLocalPosition(3, 1).y, 1e-4);
    EXPECT_EQ(board.CheckInvariants(), "");
}
