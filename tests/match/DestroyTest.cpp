// Clearing and breakers: the areas, every explosion at corners and edges, the rainbow caught in
// an area, cages, chocolate layers, the score of a clearing, the seven combinations and the timed
// clears. Boards whose top row is holes get no new pieces, so what happens is fixed.
#include <gtest/gtest.h>

#include <set>

#include "board/Board.h"
#include "board/Node.h"
#include "level/LevelLoader.h"
#include "board/Item.h"
#include "platform/Engine.h"
#include "support/Boards.h"
#include "support/TestWorld.h"
#include "vocabulary/Configure.h"

using T = ITEM_TYPE;
using D = SWAP_DIRECTION;

namespace
{

std::vector<std::string> Cells(const std::vector<Item*>& area)
{
    std::vector<std::string> cells;
    for (const Item* p : area) cells.push_back(std::to_string(p->node->i) + "," + std::to_string(p->node->j));
    return cells;
}

// The cells of the pieces cleared while the move's first pass runs (dropTime 1): what a
// combination clears, without the cascades after it.
struct Cleared
{
    std::vector<ClearSeen>& seen;
    std::set<std::pair<int, int>> cells;
    explicit Cleared(TestWorld& w) : seen(WatchClearings(w)) {}
    size_t Count()
    {
        Collect();
        return cells.size();
    }
    bool Has(int i, int j)
    {
        Collect();
        return cells.count({i, j}) > 0;
    }
    void Collect()
    {
        for (const ClearSeen& c : seen)
            if (c.pass <= 1) cells.insert({c.i, c.j});
    }
    // The cleared cells as rows of x (cleared) and . (not), the shape of the board.
    std::vector<std::string> Map(const Board& board)
    {
        Collect();
        return MapCells(board, [&](int i, int j) { return cells.count({i, j}) ? "x" : "."; });
    }
};

// Which pieces are clearing right now, as rows of x and . (holes and empty cells as .).
std::vector<std::string> Clearing(const Board& board)
{
    return MapCells(board,
                    [&](int i, int j)
                    {
                        const Item* p = PieceAt(board, i, j);
                        return p && p->destroying ? "x" : ".";
                    });
}

// A 5 x 5 board of pieces that make no line, with a special piece to set off in the middle.
std::vector<std::string> FiveByFive(const std::string& middle, int i = 2, int j = 2)
{
    std::vector<std::vector<std::string>> cells = {{"b", "g", "o", "p", "r"},
                                                   {"o", "p", "r", "b", "g"},
                                                   {"r", "b", "g", "o", "p"},
                                                   {"g", "o", "p", "r", "b"},
                                                   {"p", "r", "b", "g", "o"}};
    cells[static_cast<size_t>(i)][static_cast<size_t>(j)] = middle;
    std::vector<std::string> rows;
    for (auto& r : cells)
    {
        std::string row;
        for (auto& c : r) row += (row.empty() ? "" : " ") + c;
        rows.push_back(row);
    }
    return rows;
}

// Sets off the piece of cell (i, j) and steps the frame in which its clearing starts.
void SetOff(TestWorld& w, int i, int j, BREAKER_EFFECT effect = BREAKER_EFFECT::NORMAL)
{
    Item* p = PieceAt(w.GetBoard(), i, j);
    p->effect = effect;
    p->Destroy(false);
    w.StepFixed();
}

} // namespace

TEST(Destroy, AreasInOrderAtCornersAndEdges)
{
    TestWorld w;
    Board& board = BuildGrid(w, {"b g o p", "o 0 r b", "r b g o", "g o . r"});
    EXPECT_EQ(Cells(board.ItemAround(board.GetNode(0, 0))), (std::vector<std::string>{"0,0", "0,1", "1,0"}));
    EXPECT_EQ(Cells(board.ItemAround(board.GetNode(2, 2))),
              (std::vector<std::string>{"1,2", "1,3", "2,1", "2,2", "2,3", "3,1", "3,3"}));
    // Both diagonals, row by row, the left cell first; the node once.
    EXPECT_EQ(Cells(board.XCrossItems(board.GetNode(1, 2))),
              (std::vector<std::string>{"0,1", "0,3", "1,2", "2,1", "2,3", "3,0"}));
    EXPECT_EQ(Cells(board.XCrossItems(board.GetNode(0, 0))), (std::vector<std::string>{"0,0", "2,2", "3,3"}));
    EXPECT_EQ(Cells(board.ColumnItems(1)), (std::vector<std::string>{"0,1", "2,1", "3,1"}));
    EXPECT_EQ(Cells(board.RowItems(3)), (std::vector<std::string>{"3,0", "3,1", "3,3"}));
    EXPECT_TRUE(board.ColumnItems(4).empty());
    EXPECT_TRUE(board.RowItems(-1).empty());
}

TEST(Destroy, EveryExplosionClearsItsArea)
{
    struct Case
    {
        const char* what;
        std::string piece;
        int i, j;
        BREAKER_EFFECT effect;
        std::vector<std::string> clearing;
    };
    using E = BREAKER_EFFECT;
    const Case cases[] = {
        {"a bomb in the middle",
         "b*",
         2,
         2,
         E::NORMAL,
         {". . . . .", ". x x x .", ". x x x .", ". x x x .", ". . . . ."}},
        {"a bomb in a corner: only four cells exist",
         "b*",
         0,
         0,
         E::NORMAL,
         {"x x . . .", "x x . . .", ". . . . .", ". . . . .", ". . . . ."}},
        {"an X breaker: both diagonals, whole",
         "bx",
         1,
         2,
         E::NORMAL,
         {". x . x .", ". . x . .", ". x . x .", "x . . . x", ". . . . ."}},
        {"a column breaker",
         "b|",
         1,
         3,
         E::NORMAL,
         {". . . x .", ". . . x .", ". . . x .", ". . . x .", ". . . x ."}},
        {"a row breaker on the edge",
         "b-",
         4,
         0,
         E::NORMAL,
         {". . . . .", ". . . . .", ". . . . .", ". . . . .", "x x x x x"}},
        {"a big row breaker on row 0: rows 0 and 1 only",
         "b-",
         0,
         2,
         E::BIG_ROW_BREAKER,
         {"x x x x x", "x x x x x", ". . . . .", ". . . . .", ". . . . ."}},
        {"a big column breaker",
         "b|",
         2,
         2,
         E::BIG_COLUMN_BREAKER,
         {". x x x .", ". x x x .", ". x x x .", ". x x x .", ". x x x ."}},
        {"a cross", "b|", 1, 1, E::CROSS, {". x . . .", "x x x x x", ". x . . .", ". x . . .", ". x . . ."}},
        {"a cross with diagonals",
         "b-",
         2,
         2,
         E::CROSS_X_BREAKER,
         {"x . x . x", ". x x x .", "x x x x x", ". x x x .", "x . x . x"}},
        {"a bomb with diagonals",
         "b*",
         2,
         1,
         E::BOMB_X_BREAKER,
         {". . . x .", "x x x . .", "x x x . .", "x x x . .", ". . . x ."}},
        {"no explosion",
         "b|",
         2,
         2,
         E::NONE,
         {". . . . .", ". . . . .", ". . x . .", ". . . . .", ". . . . ."}},
    };
    for (const Case& c : cases)
    {
        TestWorld w;
        Board& board = BuildGrid(w, FiveByFive(c.piece, c.i, c.j));
        SetOff(w, c.i, c.j, c.effect);
        EXPECT_EQ(Clearing(board), c.clearing) << c.what;
    }
}

TEST(Destroy, ChainsSpreadOneFixedStepAtATime)
{
    // A column breaker whose column holds a row breaker: the row goes a step later, however many
    // frames that step takes (at these rates a frame runs one fixed step at the most).
    for (const int fps : {60, 144})
    {
        TestWorld w;
        w.engine.options.fps = fps;
        Board& board = BuildGrid(w, FiveByFive("b|", 0, 2));
        PieceAt(board, 3, 2)->type = T::COOKIE_2_ROW_BREAKER;
        SetOff(w, 0, 2);
        EXPECT_EQ(Clearing(board)[3], ". . x . .") << fps;
        w.StepFixed();
        EXPECT_EQ(Clearing(board)[3], "x x x x x") << fps;
    }
}

TEST(Destroy, ARainbowInABreakersAreaClearsAColourOfTheLevel)
{
    // The level's only colour by weight is yellow, so the rainbow clears every yellow piece.
    TestWorld w;
    Board& board = BuildGrid(w, {". . . . .", "b y @ y g", "y b r g y", "o g y o b"}, "0,0,0,0,0,1");
    Cleared cleared(w);
    PieceAt(board, 1, 0)->type = T::COOKIE_1_ROW_BREAKER;
    SetOff(w, 1, 0);
    RunUntilStill(w);
    EXPECT_EQ(cleared.Map(board),
              (std::vector<std::string>{". . . . .", "x x x x x", "x . . . x", ". . x . ."}));
}

TEST(Destroy, ACagedPieceKeepsItsPlaceAndCanBeHitAgainLater)
{
    TestWorld w;
    Board& board = BuildGrid(w, {". . . .", "g o b p", "r r r# g"});
    board.FindMatches();
    w.Step();
    EXPECT_FALSE(board.GetNode(2, 2)->cage) << "the cage breaks at once";
    Item* freed = PieceAt(board, 2, 2);
    EXPECT_TRUE(freed->destroying);
    freed->Destroy(false); // a second hit within destroyTime does nothing
    EXPECT_EQ(board.destroyingItems, 2);
    RunUntilStill(w);
    EXPECT_EQ(PieceAt(board, 2, 2), freed);
    EXPECT_FALSE(freed->destroying);
    EXPECT_EQ(GridOf(board), (std::vector<std::string>{". . . .", "0 0 b p", "g o r g"}));
    freed->Destroy(false);
    EXPECT_EQ(board.destroyingItems, 1);
}

TEST(Destroy, AChocolateTakesOneClearingPerLayerAndEachScores)
{
    TestWorld w;
    Board& board = BuildGrid(w, {". . .", "b c3 g", "o r b"});
    board.dropTime = 1;
    const std::vector<T> layers = {T::CHOCOLATE_2_LAYER, T::CHOCOLATE_1_LAYER, T::NONE};
    for (size_t k = 0; k < layers.size(); ++k)
    {
        PieceAt(board, 1, 1)->Destroy(false);
        w.Step(static_cast<int>(Configure::instance->destroyTime * 60) + 2);
        const Item* left = PieceAt(board, 1, 1);
        EXPECT_EQ(left ? left->type : T::NONE, layers[k]) << k;
        if (left)
        {
            EXPECT_NEAR(left->gameObject->Position().y, board.NodeLocalPosition(1, 1).y, 1e-4);
        }
        EXPECT_EQ(board.score, static_cast<int>(k + 1) * Configure::instance->scoreItem);
    }
    EXPECT_EQ(board.destroyingItems, 0);
}

TEST(Destroy, CollectiblesClearOnlyWhenForced)
{
    TestWorld w;
    Board& board = BuildGrid(w, {"$3 b g"});
    Item* collectible = PieceAt(board, 0, 0);
    collectible->Destroy(false);
    EXPECT_FALSE(collectible->destroying);
    collectible->Destroy(true);
    EXPECT_TRUE(collectible->destroying);
}

TEST(Destroy, AMarkedPieceLeavesItsSpecialPieceInItsCell)
{
    TestWorld w;
    Board& board = BuildGrid(w, {". . .", "b g o"});
    Item* p = PieceAt(board, 1, 1);
    p->next = T::COOKIE_2_BOMB_BREAKER;
    p->Destroy(false);
    w.Step(20);
    EXPECT_EQ(GridOf(board)[1], "b g* o");
    auto& audio = static_cast<pv::RecordingAudio&>(*w.engine.audio);
    EXPECT_EQ(audio.CountOf("Sounds/bomb"), 1);
}

// ---- combinations ---------------------------------------------------------------------------

TEST(Combinations, EachOfTheSevenOnASmallBoard)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> rows;
        int i, j;
        D direction;
        std::vector<std::string> cleared; // the cells whose pieces were cleared by the move
    };
    const Case cases[] = {
        {"two stripes: the row and the column of the dragged piece's new cell",
         {". . . . .", "b g o p r", "o p b| r- g", "r b g o p", "g o p r b"},
         2,
         2,
         D::RIGHT,
         {". . . . .", ". . . x .", "x x x x x", ". . . x .", ". . . x ."}},
        {"two bombs: each its own block",
         {". . . . .", "b g o p r", "o p b* r* g", "r b g o p", "g o p r b"},
         2,
         2,
         D::RIGHT,
         {". . . . .", ". x x x x", ". x x x x", ". x x x x", ". . . . ."}},
        {"two X breakers: each its diagonals",
         {". . . . . .", "b g o p r b", "o p bx rx g o", "r b g o p r", "g o p r b g"},
         2,
         2,
         D::RIGHT,
         {". . . . . .", ". x x x x .", ". . x x . .", ". x x x x .", "x x . . x x"}},
        {"a stripe and an X: row, column and diagonals of the dragged piece",
         {". . . . .", "b g o p r", "o p bx r| g", "r b g o p", "g o p r b"},
         2,
         2,
         D::RIGHT,
         {". . . . .", ". . x x x", "x x x x x", ". . x x x", ". x . x ."}},
        {"a bomb and an X: the block and the diagonals of the dragged piece",
         {". . . . .", "b g o p r", "o p b* rx g", "r b g o p", "g o p r b"},
         2,
         2,
         D::RIGHT,
         {". . . . .", ". . x x x", ". . x x x", ". . x x x", ". x . . ."}},
        {"a row stripe and a bomb: three rows centred on the stripe",
         {". . . . .", "b g o p r", "o p b- r* g", "r b g o p", "g o p r b"},
         2,
         3,
         D::LEFT,
         {". . . . .", "x x x x x", "x x x x x", "x x x x x", ". . . . ."}},
        {"a bomb and a column stripe: three columns centred on the stripe",
         {". . . . .", "b g o p r", "o p b| r* g", "r b g o p", "g o p r b"},
         2,
         3,
         D::LEFT,
         {". . . . .", ". . x x x", ". . x x x", ". . x x x", ". . x x x"}},
    };
    for (const Case& c : cases)
    {
        TestWorld w;
        Board& board = BuildGrid(w, c.rows);
        Cleared cleared(w);
        Drag(w, c.i, c.j, c.direction);
        RunUntilStill(w);
        EXPECT_EQ(cleared.Map(board), c.cleared) << c.what;
        EXPECT_FALSE(board.lockSwap) << c.what;
        EXPECT_EQ(board.CheckInvariants(), "") << c.what;
    }
}

TEST(Combinations, TheStripeGrowsBeforeItsBigExplosion)
{
    // The bomb is dragged onto the stripe: the stripe (now right of it) grows, the bomb becomes a
    // plain piece of its colour.
    TestWorld w;
    Board& board = BuildGrid(w, {". . . . .", "b g o p r", "o p b- r* g", "r b g o p", "g o p r b"});
    Drag(w, 2, 3, D::LEFT);
    w.Step(10); // the swap ends
    Item* stripe = PieceAt(board, 2, 3);
    ASSERT_TRUE(stripe);
    EXPECT_TRUE(stripe->changing);
    EXPECT_EQ(stripe->effect, BREAKER_EFFECT::BIG_ROW_BREAKER);
    EXPECT_EQ(PieceAt(board, 2, 2)->type, T::COOKIE_5);
    w.Step(6);
    EXPECT_GT(stripe->gameObject->localScale.x, 1.2f);
    EXPECT_LT(stripe->gameObject->localScale.x, 2.5f);
    EXPECT_FALSE(stripe->destroying);
    w.Step(6);
    EXPECT_TRUE(stripe->destroying);
}

TEST(Combinations, ARainbowAndAPlainPieceClearThatColourOnePerTenthOfASecond)
{
    // Blue is cleared everywhere: the plain pieces, the stripe (which clears its column), the
    // gingerbread and the rock candy of that colour.
    TestWorld w;
    Board& board = BuildGrid(w, {". . . . .", "b g r p o", "@ o b| Gb kb", "o r p g r"});
    Cleared cleared(w);
    Drag(w, 2, 0, D::TOP); // the rainbow onto the blue above it
    w.Step(10);
    const size_t first = cleared.Count();
    w.Step(6);
    EXPECT_EQ(cleared.Count(), first + 1) << "one piece every tenth of a second";
    RunUntilStill(w);
    EXPECT_EQ(cleared.Map(board),
              (std::vector<std::string>{". . . . .", "x . x . .", "x . x x x", ". . x . ."}));
    EXPECT_EQ(board.state, GAME_STATE::WAITING_USER_SWAP);
}

TEST(Combinations, ARainbowAndAStripeTurnTheColourIntoStripesThatGoOffOneByOne)
{
    // Green is colour 2: both plain greens become stripes and explode one at a time, half a
    // second after the swap, the board falling after each; the swapped stripe itself stays.
    TestWorld w;
    Board& board = BuildGrid(w, {". . . . . .", "p o r p g b", "o @ g- r b o", "g b o p r o"});
    const pv::Handle<Item> swapped = PieceAt(board, 2, 2);
    Cleared cleared(w);
    Drag(w, 2, 2, D::LEFT);
    w.Step(10);
    ASSERT_EQ(board.changingList.size(), 2u);
    EXPECT_EQ(board.state, GAME_STATE::DESTROYING_ITEMS);
    for (auto& h : board.changingList)
        EXPECT_TRUE(Item::IsColumnBreaker(h->type) || Item::IsRowBreaker(h->type));
    EXPECT_FALSE(board.changingList[0]->destroying);
    w.Step(30);
    EXPECT_TRUE(board.changingList[0]->destroying);
    EXPECT_FALSE(board.changingList[1]->destroying);
    RunUntilStill(w);
    EXPECT_EQ(board.state, GAME_STATE::WAITING_USER_SWAP);
    EXPECT_TRUE(cleared.Has(1, 4));
    EXPECT_TRUE(cleared.Has(3, 0));
    EXPECT_TRUE(swapped);
    EXPECT_EQ(board.CheckInvariants(), "");
}

TEST(Combinations, TwoRainbowsClearTheWholeBoardColumnByColumnButNotCollectibles)
{
    TestWorld w;
    Board& board = BuildGrid(w, {". . . .", "b g $2 p", "@ @ o r", "o r p g"});
    Cleared cleared(w);
    Drag(w, 2, 0, D::RIGHT);
    w.Step(10); // the swap ends and the first column goes
    EXPECT_TRUE(cleared.Has(1, 0));
    EXPECT_FALSE(cleared.Has(1, 1));
    w.Step(12);
    EXPECT_TRUE(cleared.Has(1, 1));
    EXPECT_FALSE(cleared.Has(1, 3));
    RunUntilStill(w);
    EXPECT_EQ(cleared.Map(board), (std::vector<std::string>{". . . .", "x x . x", "x x x x", "x x x x"}));
    EXPECT_EQ(GridOf(board)[3].substr(4, 2), "$2") << "the collectible stays and falls";
}
