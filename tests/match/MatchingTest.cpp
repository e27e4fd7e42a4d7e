// Lines and the special pieces they make: the flood's order, the board scan's listing, the L, T
// and plus rule with its board-edge exceptions, lines of four and five, the in-place special
// pieces, and the new board freed of chance lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "board/Board.h"
#include "board/Item.h"
#include "board/Node.h"
#include "level/LevelLoader.h"
#include "platform/Engine.h"
#include "platform/Storage.h"
#include "support/Boards.h"
#include "support/Paths.h"
#include "support/TestWorld.h"

using T = ITEM_TYPE;
using F = FIND_DIRECTION;

namespace
{

// The cells of a list of pieces, as "i,j".
template <class Pieces> std::vector<std::string> Cells(const Pieces& line)
{
    std::vector<std::string> cells;
    for (const Item* p : line) cells.push_back(std::to_string(p->node->i) + "," + std::to_string(p->node->j));
    return cells;
}

// The board's marks, one token per cell: the next type, or "." when none.
std::vector<std::string> Marks(const Board& board)
{
    return MapCells(board,
                    [&](int i, int j)
                    {
                        const Item* p = PieceAt(board, i, j);
                        return p && p->next != T::NONE ? TokenOf(p->next) : std::string(".");
                    });
}

// Applies the per-line decision to every line of one scan, the way a cascade pass does, and
// marks each line's pieces as clearing afterwards; with keep, the L and T rule reads the pass's
// reading, told of each clearing that begins, as the pass keeps it.
void DecideEveryLine(Board& board, bool keep = false)
{
    Board::PassLines pass;
    const auto lists = keep ? board.ScanPass(pass) : board.GetMatches(F::NONE, 3);
    for (const auto& line : lists)
    {
        board.MarkLine(lists, line, keep ? &pass : nullptr);
        for (Item* p : line)
        {
            const bool begins = !p->destroying;
            p->destroying = true;
            if (keep && begins) board.ClearingBegun(pass, *p);
        }
    }
}

} // namespace

TEST(Matching, TheFloodGoesLeftBeforeRightAndUpBeforeDown)
{
    TestWorld w;
    Board& board = BuildGrid(w, {"g r g", "r r r", "b r b"});
    const auto row = board.GetNode(1, 1)->FindMatches(F::ROW, 3);
    ASSERT_TRUE(row);
    EXPECT_EQ(Cells(*row), (std::vector<std::string>{"1,1", "1,0", "1,2"}));
    const auto column = board.GetNode(1, 1)->FindMatches(F::COLUMN, 3);
    ASSERT_TRUE(column);
    EXPECT_EQ(Cells(*column), (std::vector<std::string>{"1,1", "0,1", "2,1"}));
    // Both directions: the horizontal line wins; from a cell of the vertical line alone, the
    // vertical one.
    EXPECT_EQ(Cells(*board.GetNode(1, 1)->FindMatches(F::NONE, 3)),
              (std::vector<std::string>{"1,1", "1,0", "1,2"}));
    EXPECT_EQ(Cells(*board.GetNode(2, 1)->FindMatches(F::NONE, 3)),
              (std::vector<std::string>{"2,1", "1,1", "0,1"}));
}

TEST(Matching, CellsThatCannotMatchGiveNoListAndEndTheFlood)
{
    TestWorld w;
    Board& board = BuildGrid(w, {"0 @ m c1 kr $3 g", "r r @ r r r g", "b o b o b o p"});
    for (int j = 0; j < 6; ++j) EXPECT_FALSE(board.GetNode(0, j)->FindMatches(F::NONE, 3)) << j;
    const auto lone = board.GetNode(0, 6)->FindMatches(F::NONE, 3);
    ASSERT_TRUE(lone);
    EXPECT_TRUE(lone->empty());
    // The rainbow splits the red row: only the three on its right form a line.
    EXPECT_TRUE(board.GetNode(1, 0)->FindMatches(F::NONE, 3)->empty());
    EXPECT_EQ(Cells(*board.GetNode(1, 3)->FindMatches(F::NONE, 3)),
              (std::vector<std::string>{"1,3", "1,4", "1,5"}));
    // A piece being cleared no longer counts.
    PieceAt(board, 1, 4)->destroying = true;
    EXPECT_TRUE(board.GetNode(1, 3)->FindMatches(F::NONE, 3)->empty());
}

TEST(Matching, TheScanListsALineOnceForEachOfItsCells)
{
    TestWorld w;
    Board& board = BuildGrid(w, {"y g b o", "r r r o", "b g y o"});
    const auto lists = board.GetMatches(F::NONE, 3);
    ASSERT_EQ(lists.size(), 6u);
    // Row 0's orange starts the vertical line from its top; row 1 lists the red one from each
    // of its cells, the first from its left end.
    EXPECT_EQ(Cells(lists[0]), (std::vector<std::string>{"0,3", "1,3", "2,3"}));
    EXPECT_EQ(Cells(lists[1]), (std::vector<std::string>{"1,0", "1,1", "1,2"}));
    EXPECT_EQ(Cells(lists[2]), (std::vector<std::string>{"1,1", "1,0", "1,2"}));
    EXPECT_EQ(Cells(lists[3]), (std::vector<std::string>{"1,2", "1,1", "1,0"}));
    EXPECT_EQ(Cells(lists[4]), (std::vector<std::string>{"1,3", "0,3", "2,3"}));
    EXPECT_EQ(Cells(lists[5]), (std::vector<std::string>{"2,3", "1,3", "0,3"}));
    EXPECT_EQ(board.GetMatches(F::ROW, 3).size(), 3u);
    EXPECT_EQ(board.GetMatches(F::COLUMN, 3).size(), 3u);
}

TEST(Matching, LAndTShapesMarkABombOrAnXBreakerAtTheCrossing)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> rows;
        std::vector<std::string> marks;
    };
    const Case cases[] = {
        {"an L: the corner ends both lines",
         {"g b o p", "y r r r", "o r g b", "b r y o"},
         {". . . .", ". r* . .", ". . . .", ". . . ."}},
        {"a T whose stem goes up from the middle of the row",
         {"g r o", "b r y", "r r r", "y g b"},
         {". . .", ". . .", ". rx .", ". . ."}},
        {"the same T on the bottom row: no cell below, so a bomb",
         {"g r o", "b r y", "r r r"},
         {". . .", ". . .", ". r* ."}},
        {"a T hanging down from the top row: no cell above, so a bomb",
         {"r r r", "b r y", "g r o"},
         {". r* .", ". . .", ". . ."}},
        {"the same T one row lower: an X breaker",
         {"b g y", "r r r", "b r y", "g r o"},
         {". . .", ". rx .", ". . .", ". . ."}},
        {"a plus", {"b r y", "r r r", "g r o"}, {". . .", ". rx .", ". . ."}},
        {"a row touching the middle of a column from the side",
         {"r b g y", "r r r b", "r y b g"},
         {". . . .", "rx . . .", ". . . ."}},
        {"two separate lines mark nothing",
         {"r r r b", "b g y o", "g y g g", "o b o o", "g g y y", "y o b b", "b b b o"},
         {". . . .", ". . . .", ". . . .", ". . . .", ". . . .", ". . . .", ". . . ."}},
        {"one line alone never starts the rule", {"r r r b", "b g y o"}, {". . . .", ". . . ."}},
    };
    for (const Case& c : cases)
        for (bool keep : {false, true})
        {
            TestWorld w;
            Board& board = BuildGrid(w, c.rows);
            DecideEveryLine(board, keep);
            EXPECT_EQ(Marks(board), c.marks) << c.what << (keep ? ", the row scan kept" : "");
        }
}

TEST(Matching, FoursAndFivesFromACascade)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> rows;
        std::vector<std::string> marks;
    };
    const Case cases[] = {
        {"a row of four: a column breaker at its left end",
         {"b g g g g", "o b y o b"},
         {". g| . . .", ". . . . ."}},
        {"a column of four: a row breaker at its top",
         {"o b", "g o", "g b", "g o", "g b"},
         {". .", "g- .", ". .", ". .", ". ."}},
        {"a row of five: a rainbow in the middle",
         {"b y y y y y", "o b o b o b"},
         {". . . @ . .", ". . . . . ."}},
        {"a row of six: the third from the left",
         {"y y y y y y", "o b o b o b"},
         {". . @ . . .", ". . . . . ."}},
        {"a row of seven: the third from the left",
         {"y y y y y y y", "o b o b o b o"},
         {". . @ . . . .", ". . . . . . ."}},
        {"a column of five: a rainbow at its top",
         {"b", "p", "p", "p", "p", "p", "b"},
         {".", "@", ".", ".", ".", ".", "."}},
    };
    for (const Case& c : cases)
    {
        TestWorld w;
        Board& board = BuildGrid(w, c.rows);
        DecideEveryLine(board);
        EXPECT_EQ(Marks(board), c.marks) << c.what;
    }
}

TEST(Matching, ALineWithAMarkedPieceGetsNoFurtherMark)
{
    TestWorld w;
    Board& board = BuildGrid(w, {"b g g g g g", "o b o b o b"});
    PieceAt(board, 0, 5)->next = T::COOKIE_2_ROW_BREAKER; // the swap's own mark
    DecideEveryLine(board);
    EXPECT_EQ(Marks(board), (std::vector<std::string>{". . . . . g-", ". . . . . ."}));
    for (int j = 0; j < 6; ++j) PieceAt(board, 0, j)->destroying = false;
    board.SetColRowBreakerCombine(Board::Line(*board.GetNode(0, 2)->FindMatches(F::ROW, 3)));
    EXPECT_EQ(Marks(board), (std::vector<std::string>{". . . . . g-", ". . . . . ."}));
}

TEST(Matching, InPlaceSpecialPieces)
{
    TestWorld w;
    Board& board = BuildGrid(w, {"g g g g o| m"});
    PieceAt(board, 0, 0)->ChangeToRainbow();
    PieceAt(board, 0, 1)->ChangeToBombBreaker();
    PieceAt(board, 0, 2)->ChangeToXBreaker();
    PieceAt(board, 0, 3)->ChangeToColRowBreaker();
    PieceAt(board, 0, 4)->ChangeToXBreaker(); // not a plain piece: unchanged
    PieceAt(board, 0, 5)->ChangeToBombBreaker();
    const std::vector<std::string> grid = GridOf(board);
    EXPECT_TRUE(grid[0] == "@ g* gx g| o| m" || grid[0] == "@ g* gx g- o| m") << grid[0];
    EXPECT_EQ(PieceAt(board, 0, 0)->color, 0);
    EXPECT_EQ(PieceAt(board, 0, 1)->Sprite()->picture, "Prefabs/Cookies/green_bomb_breaker");
    EXPECT_EQ(PieceAt(board, 0, 0)->Sprite()->picture, "Prefabs/Cookies/rainbow");
}

TEST(Matching, TheNewBoardRecoloursOnlyItsRandomPieces)
{
    // Two random pieces beside a fixed red one, on a level of green and red: whatever they drew,
    // no line is left, and the fixed piece is still red.
    for (uint64_t seed = 1; seed <= 10; ++seed)
    {
        TestWorld w(seed);
        Board& board = BuildGrid(w, {"? ? r", "b g b"}, "0,1,0,0,1,0");
        EXPECT_EQ(PieceAt(board, 0, 2)->type, T::COOKIE_5);
        EXPECT_TRUE(board.GetMatches(F::NONE, 3).empty()) << seed;
    }
}

TEST(Matching, FixedLinesAreKeptAndThePassEnds)
{
    TestWorld w;
    Board& board = BuildGrid(w, {"r r r ?", "? ? ? ?", "? ? ? ?"}, "1,1,1,0,0,0");
    EXPECT_EQ(GridOf(board)[0].substr(0, 5), "r r r");
    EXPECT_TRUE(w.engine.log.Contains("at cells 0, 1, 2;")) << w.engine.log.Lines().back();
    // The random pieces hold no line.
    for (const auto& line : board.GetMatches(F::NONE, 3))
        for (const Item* p : line) EXPECT_NE(p->OriginCookieType(), T::COOKIE_RAMDOM);
}

TEST(Matching, ALevelItCannotFixStillStarts)
{
    // One colour, all random: no recolouring can help, and the pass gives up.
    TestWorld w;
    Board& board = BuildGrid(w, {"? ? ?", "? ? ?"}, "0,0,0,1,0,0");
    EXPECT_EQ(GridOf(board), (std::vector<std::string>{"p p p", "p p p"}));
    EXPECT_TRUE(w.engine.log.Contains("the new board still has lines of three after 100 rounds"));
    EXPECT_EQ(board.state, GAME_STATE::WAITING_USER_SWAP);
}

TEST(Matching, NoShippedLevelStartsWithALineAmongItsRandomPieces)
{
    namespace fs = std::filesystem;
    std::vector<std::string> files = {FixturePath("nine.json"), FixturePath("sampler.json")};
    const fs::path levels = SourceDir() + "/assets/Levels";
    if (fs::exists(levels))
        for (const auto& entry : fs::recursive_directory_iterator(levels))
            if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    for (const std::string& file : files)
        for (uint64_t seed = 1; seed <= 5; ++seed)
        {
            TestWorld w(seed);
            ASSERT_TRUE(w.Load(pv::ReadWholeFile(file).value_or(""))) << file;
            Board& board = w.Build();
            for (const auto& line : board.GetMatches(F::NONE, 3))
                for (const Item* p : line)
                    EXPECT_NE(p->OriginCookieType(), T::COOKIE_RAMDOM)
                        << file << " seed " << seed << " cell " << p->node->OrderOnBoard();
        }
}

TEST(Matching, TheBoardScanListsWhatEachCellFinds)
{
    // The scan reads the board once; it must list exactly what the cells' own searches find, in
    // the same order, with pieces being cleared, blockers and holes about.
    for (uint64_t seed = 1; seed <= 6; ++seed)
    {
        TestWorld w(seed);
        Board& board = BuildGrid(w,
                                 {"? ? ? ? ? ? ?", "? ? @ ? ? m ?", "? . ? ? ? ? ?", "? ? ? c2 ? ? ?",
                                  "? ? ? ? ? ? ?", "? ? ? ? kb ? ?"},
                                 "1,1,1,0,0,0");
        Scramble(board, 3, 4);
        for (F direction : {F::NONE, F::ROW, F::COLUMN})
            for (int matches : {1, 2, 3, 4, 7}) // 7: a whole row, longer than a column
            {
                std::vector<Board::Line> expected;
                for (auto& n : board.nodes)
                    if (auto line = n->FindMatches(direction, matches);
                        line && static_cast<int>(line->size()) >= matches)
                        expected.emplace_back(*line);
                EXPECT_EQ(board.GetMatches(direction, matches), expected) << seed;
            }
        // The swap's test of a cell measures the line its own search finds.
        for (auto& n : board.nodes)
        {
            const auto line = n->FindMatches(F::NONE, 3);
            EXPECT_EQ(board.LineLength(n.Get()), line ? static_cast<int>(line->size()) : 0) << seed;
        }
        // A pass's reading, told of the clearings begun since, reads as the board does then.
        Board::PassLines pass;
        board.ScanPass(pass);
        for (int k = 0; k < 8; ++k)
        {
            Item* p =
                board.nodes[static_cast<size_t>(pv::Random::Range(0, static_cast<int>(board.nodes.size())))]
                    ->item.Get();
            if (!p || p->destroying) continue;
            p->destroying = true;
            board.ClearingBegun(pass, *p);
            for (F direction : {F::NONE, F::ROW, F::COLUMN})
                EXPECT_EQ(Board::ListLines(pass.reading, direction, 3), board.GetMatches(direction, 3))
                    << seed;
        }
    }
}
