// Hints and the no-move reshuffle: the three finders on hand-made boards (each line shape, the
// cross, edges, pieces that cannot take part), the guards of the check and the display, the shake
// and its end, the tuning switch, and the reshuffle of a board without a move, with its bound.
// Most boards stand on marshmallows, which move but never match, so the pieces named are the only
// ones a hint can use.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "board/Board.h"
#include "board/Item.h"
#include "board/Node.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Tween.h"
#include "support/Boards.h"
#include "support/Moves.h"
#include "support/TestWorld.h"
#include "vocabulary/Configure.h"

using D = SWAP_DIRECTION;

namespace
{

struct Cell
{
    int i, j;
    bool operator==(const Cell&) const = default;
};

std::vector<Cell> HintCells(const Board& board)
{
    std::vector<Cell> cells;
    for (const auto& entry : board.hintItems)
        if (const Item* piece = entry.Get()) cells.push_back({piece->node->i, piece->node->j});
    return cells;
}

std::string Show(const std::vector<Cell>& cells)
{
    std::string s;
    for (const Cell& c : cells) s += "(" + std::to_string(c.i) + "," + std::to_string(c.j) + ")";
    return s.empty() ? "none" : s;
}

// A board of marshmallows of the given size with these tokens placed.
std::vector<std::string> OnMarshmallows(int rows, int columns,
                                        const std::vector<std::pair<Cell, std::string>>& placed)
{
    std::vector<std::vector<std::string>> grid(static_cast<size_t>(rows),
                                               std::vector<std::string>(static_cast<size_t>(columns), "m"));
    for (const auto& [cell, token] : placed)
        grid[static_cast<size_t>(cell.i)][static_cast<size_t>(cell.j)] = token;
    std::vector<std::string> lines;
    for (const auto& row : grid)
    {
        std::string line;
        for (const std::string& token : row) line += (line.empty() ? "" : " ") + token;
        lines.push_back(line);
    }
    return lines;
}

// Rows of two colours alternating, the next row two others: no line, and no swap makes one.
const std::vector<std::string> kNoMove = {"b g b g b g", "o p o p o p", "b g b g b g",
                                          "o p o p o p", "b g b g b g", "o p o p o p"};

const std::string kPastTheBound =
    "no colouring of the board made a move in " + std::to_string(Board::kReshuffleAttempts) + " tries";

// A board of marshmallows with these pieces, and the colour hint it holds (empty: none).
struct ColourCase
{
    const char* what;
    std::vector<std::pair<Cell, std::string>> placed;
    std::vector<Cell> hint;
};

void ExpectColourHints(const std::vector<ColourCase>& cases)
{
    for (const ColourCase& c : cases)
    {
        TestWorld w;
        Board& board = BuildGrid(w, OnMarshmallows(5, 5, c.placed));
        EXPECT_EQ(board.GetHintByColor(), !c.hint.empty()) << c.what;
        EXPECT_EQ(Show(HintCells(board)), Show(c.hint)) << c.what;
    }
}

bool ShowsHintAnimation(const Item* piece)
{
    return piece && pv::Tweens::IsTweening(piece->gameObject, "HintAnimation");
}

} // namespace

// ---- the colour-line finder -----------------------------------------------------------------

TEST(Hints, EachLineShapeGivesTheMoverThenTheTwoLinePieces)
{
    // (rows, columns) from the cell T = (2, 2) the mover would be swapped into.
    struct Shape
    {
        Cell mover, a, b;
    };
    const Shape shapes[] = {
        {{+1, 0}, {0, -1}, {0, -2}}, {{-1, 0}, {0, -1}, {0, -2}}, {{+1, 0}, {0, +1}, {0, +2}},
        {{-1, 0}, {0, +1}, {0, +2}}, {{0, +1}, {-1, 0}, {-2, 0}}, {{0, +1}, {+1, 0}, {+2, 0}},
        {{0, -1}, {-1, 0}, {-2, 0}}, {{0, -1}, {+1, 0}, {+2, 0}}, {{0, -1}, {0, +1}, {0, +2}},
        {{0, +1}, {0, -1}, {0, -2}}, {{-1, 0}, {+1, 0}, {+2, 0}}, {{+1, 0}, {-1, 0}, {-2, 0}},
    };
    int number = 0;
    for (const Shape& s : shapes)
    {
        ++number;
        auto at = [](Cell d) { return Cell{2 + d.i, 2 + d.j}; };
        TestWorld w;
        Board& board =
            BuildGrid(w, OnMarshmallows(5, 5, {{at(s.mover), "b"}, {at(s.a), "b"}, {at(s.b), "b"}}));
        EXPECT_TRUE(board.GetHintByColor()) << "shape " << number;
        EXPECT_EQ(Show(HintCells(board)), Show({at(s.mover), at(s.a), at(s.b)})) << "shape " << number;
    }
}

TEST(Hints, TheColourFinderKeepsToTheGridAndToPiecesThatCanMatchAndMove)
{
    // The line (2, 0) (2, 1) and the mover (3, 2) below T = (2, 2), as in the first shape.
    auto line = [](const std::string& a, const std::string& mover, const std::string& target = "m")
    {
        return std::vector<std::pair<Cell, std::string>>{
            {{2, 0}, "b"}, {{2, 1}, a}, {{3, 2}, mover}, {{2, 2}, target}};
    };
    ExpectColourHints({
        {"the line at the corner", {{{0, 1}, "b"}, {{0, 2}, "b"}, {{1, 0}, "b"}}, {{1, 0}, {0, 1}, {0, 2}}},
        {"a pair at a row's end does not run on into the next row",
         {{{0, 3}, "b"}, {{0, 4}, "b"}, {{2, 0}, "b"}},
         {}},
        {"plain pieces", line("b", "b"), {{3, 2}, {2, 1}, {2, 0}}},
        {"four shapes at one cell: the first in order",
         {{{2, 0}, "b"}, {{2, 1}, "b"}, {{2, 3}, "b"}, {{2, 4}, "b"}, {{1, 2}, "b"}, {{3, 2}, "b"}},
         {{3, 2}, {2, 1}, {2, 0}}},
        {"gingerbread matches its colour", line("Gb", "b"), {{3, 2}, {2, 1}, {2, 0}}},
        {"a caged line piece still matches", line("b#", "b"), {{3, 2}, {2, 1}, {2, 0}}},
        {"a rainbow never matches", line("@", "b"), {}},
        {"chocolate never matches", line("c1", "b"), {}},
        {"rock candy never matches", line("kb", "b"), {}},
        {"a collectible never matches", line("$1", "b"), {}},
        {"a caged mover cannot move in", line("b", "b#"), {}},
        {"chocolate in T cannot move away", line("b", "b", "c1"), {}},
        {"rock candy in T cannot move away", line("b", "b", "kg"), {}},
    });
}

TEST(Hints, TheCrossPutsAMovableNeighbourInTheMiddle)
{
    // T = (2, 2); its neighbours left, right, top, bottom. A caged piece matches but cannot move.
    const Cell L{2, 1}, R{2, 3}, U{1, 2}, B{3, 2};
    ExpectColourHints({
        {"four: the left piece moves in, the right one is dropped",
         {{L, "b"}, {R, "b"}, {U, "b"}, {B, "b"}},
         {L, U, B}},
        {"four, the left caged: the right piece moves in",
         {{L, "b#"}, {R, "b"}, {U, "b"}, {B, "b"}},
         {R, U, B}},
        {"four, left and right caged: the top piece moves in",
         {{L, "b#"}, {R, "b#"}, {U, "b"}, {B, "b"}},
         {L, R, U}},
        {"four, only the bottom piece free", {{L, "b#"}, {R, "b#"}, {U, "b#"}, {B, "b"}}, {L, R, B}},
        {"four, all caged", {{L, "b#"}, {R, "b#"}, {U, "b#"}, {B, "b#"}}, {}},
        {"top and bottom with a side piece", {{L, "b"}, {U, "b"}, {B, "b"}}, {L, U, B}},
        {"top and bottom with a caged side piece", {{L, "b#"}, {U, "b"}, {B, "b"}}, {}},
        {"left and right with a piece above", {{L, "b"}, {R, "b"}, {U, "b"}}, {L, R, U}},
        {"left and right with a caged piece above", {{L, "b"}, {R, "b"}, {U, "b#"}}, {}},
        {"two of another colour in the middle", {{L, "b"}, {R, "g"}, {U, "b"}}, {}},
    });
}

TEST(Hints, TheColourOrderIsShuffledOnEverySearch)
{
    // A blue and a green move: over a few searches both are found.
    TestWorld w;
    Board& board = BuildGrid(
        w, OnMarshmallows(
               5, 5,
               {{{0, 0}, "b"}, {{0, 1}, "b"}, {{1, 2}, "b"}, {{4, 0}, "g"}, {{4, 1}, "g"}, {{3, 2}, "g"}}));
    std::set<int> found;
    for (int k = 0; k < 20; ++k)
    {
        board.hintItems.clear();
        ASSERT_TRUE(board.GetHintByColor());
        found.insert(board.hintItems.front()->color);
    }
    EXPECT_EQ(found, (std::set<int>{1, 2}));
}

// ---- the rainbow and breaker finders ----------------------------------------------------------

TEST(Hints, ARainbowBesideAMovablePieceAndTwoBreakersSideBySideAreHints)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<Cell, std::string>> placed;
        std::vector<Cell> rainbow, breakers;
    };
    const Case cases[] = {
        {"a rainbow beside a marshmallow: only the rainbow", {{{1, 1}, "@"}}, {{1, 1}}, {}},
        {"the first rainbow in row order", {{{2, 0}, "@"}, {{1, 2}, "@"}}, {{1, 2}}, {}},
        {"a rainbow shut in by chocolate, rock candy and a cage",
         {{{0, 0}, "@"}, {{0, 1}, "c1"}, {{1, 0}, "kb#"}},
         {},
         {}},
        {"two breakers: the neighbour first", {{{1, 1}, "b|"}, {{1, 2}, "g-"}}, {}, {{1, 2}, {1, 1}}},
        {"a breaker above a breaker", {{{1, 1}, "b*"}, {{2, 1}, "gx"}}, {}, {{2, 1}, {1, 1}}},
        {"a breaker beside a rainbow is no breaker pair", {{{1, 1}, "b|"}, {{1, 2}, "@"}}, {{1, 2}}, {}},
        {"a breaker beside a caged breaker", {{{1, 1}, "b|"}, {{1, 2}, "g-#"}}, {}, {}},
    };
    for (const Case& c : cases)
    {
        TestWorld w;
        Board& board = BuildGrid(w, OnMarshmallows(4, 4, c.placed));
        EXPECT_EQ(board.GetHintByRainbowItem(), !c.rainbow.empty()) << c.what;
        EXPECT_EQ(Show(HintCells(board)), Show(c.rainbow)) << c.what;
        board.hintItems.clear();
        EXPECT_EQ(board.GetHintByBreaker(), !c.breakers.empty()) << c.what;
        EXPECT_EQ(Show(HintCells(board)), Show(c.breakers)) << c.what;
    }
}

// ---- the check and the display --------------------------------------------------------------

TEST(Hints, OneCheckAndOneDisplayRunAtATimeAndAStopLeavesItsGuardRaised)
{
    TestWorld w;
    Board& board = BuildGrid(w, OnMarshmallows(4, 4, {{{1, 1}, "b|"}, {{1, 2}, "g-"}}));
    EXPECT_EQ(board.checkHintCall, 1) << "the level start's check stopped: hints are off";
    board.StartCoroutine(board.CheckHint());
    EXPECT_EQ(board.checkHintCall, 1) << "and every later one leaves at once";
    board.StartCoroutine(board.ShowHint());
    board.StartCoroutine(board.ShowHint());
    EXPECT_EQ(board.showHintCall, 1);
    EXPECT_TRUE(board.hintItems.empty());

    // With hints on, as after the lose popup's keep-playing: a second check while the first waits
    // for the board leaves at once; the first finds the hint and hands it to the display.
    Configure::instance->showHint = true;
    board.checkHintCall = board.showHintCall = 0;
    board.state = GAME_STATE::OPENING_POPUP;
    board.StartCoroutine(board.CheckHint());
    board.StartCoroutine(board.CheckHint());
    EXPECT_EQ(board.checkHintCall, 1);
    board.state = GAME_STATE::WAITING_USER_SWAP;
    w.Step(7);
    EXPECT_EQ(board.checkHintCall, 0);
    EXPECT_EQ(board.showHintCall, 1);
    EXPECT_EQ(Show(HintCells(board)), Show({{1, 2}, {1, 1}}));
    board.StartCoroutine(board.ShowHint());
    EXPECT_EQ(board.showHintCall, 1);

    // No move left: the check stops where it is and keeps its guard.
    board.moveLeft = 0;
    w.Step(60 * 8); // the display's cycle comes round to a check
    EXPECT_EQ(board.checkHintCall, 1);
}

TEST(Hints, TheHintShakesItsPiecesAfterTheDelayUntilItIsHidden)
{
    TestWorld w;
    Configure::instance->showHint = true;
    // The breaker pair is the hint; the blue line below is a move the player makes.
    Board& board = BuildGrid(
        w,
        OnMarshmallows(4, 4, {{{0, 1}, "b|"}, {{0, 2}, "g-"}, {{3, 0}, "b"}, {{3, 1}, "b"}, {{2, 2}, "b"}}));
    Item* neighbour = PieceAt(board, 0, 2);
    Item* breaker = PieceAt(board, 0, 1);
    Item* other = PieceAt(board, 3, 0);
    const float delay = Configure::instance->hintDelay;
    w.Step(static_cast<int>(delay * 60) - 5);
    EXPECT_FALSE(ShowsHintAnimation(breaker)) << "nothing shakes before the delay";
    w.Step(10);
    EXPECT_TRUE(ShowsHintAnimation(breaker));
    EXPECT_TRUE(ShowsHintAnimation(neighbour));
    EXPECT_FALSE(ShowsHintAnimation(other));
    EXPECT_NE(breaker->gameObject->localRotation, 0);

    // The shake lasts a second, then the piece turns upright; the cycle shows it again later.
    w.Step(70);
    EXPECT_FALSE(ShowsHintAnimation(breaker));
    w.Step(20);
    EXPECT_FLOAT_EQ(breaker->gameObject->localRotation, 0);
    int frames = 0;
    while (!ShowsHintAnimation(breaker) && frames < 60 * 10) w.Step(), ++frames;
    EXPECT_NEAR(frames / 60.0, delay, 0.6) << "the next shake after another delay";

    // HideHint stops the shake and forgets the hint.
    w.Step(10);
    board.HideHint();
    EXPECT_FALSE(ShowsHintAnimation(breaker));
    EXPECT_TRUE(board.hintItems.empty());
    w.Step(14);
    EXPECT_FLOAT_EQ(breaker->gameObject->localRotation, 0);

    // A swap hides the hint as it starts.
    for (int k = 0; k < 60 * 10 && !ShowsHintAnimation(breaker); ++k) w.Step();
    ASSERT_TRUE(ShowsHintAnimation(breaker));
    Drag(w, 2, 2, D::BOTTOM);
    EXPECT_FALSE(ShowsHintAnimation(breaker));
    EXPECT_TRUE(board.hintItems.empty());
}

TEST(Hints, WithHintsSwitchedOffNothingShakesAndABoardWithoutAMoveStays)
{
    TestWorld w;
    Board& board = BuildGrid(w, kNoMove, "1,1,1,1,0,0");
    const std::vector<std::string> before = GridOf(board);
    ASSERT_FALSE(board.HasLegalMove());
    bool shook = false;
    for (int k = 0; k < 60 * 12; ++k)
    {
        w.Step();
        for (const auto& piece : board.GetListItems()) shook = shook || ShowsHintAnimation(piece.Get());
    }
    EXPECT_FALSE(shook);
    EXPECT_EQ(GridOf(board), before);
    EXPECT_EQ(board.state, GAME_STATE::WAITING_USER_SWAP);
    EXPECT_EQ(pv::GameObject::Find("NoMatchesdPopup(Clone)"), nullptr);
}

// ---- the reshuffle ---------------------------------------------------------------------------

TEST(Hints, ABoardWithoutAMoveIsReshuffledOutOfSightAndComesBackWithOne)
{
    TestWorld w;
    Configure::instance->showHint = true;
    ASSERT_TRUE(w.Load(GridText(kNoMove, "1,1,1,1,0,0").Build()));
    Board& board = w.BuildGrid();
    ASSERT_FALSE(board.HasLegalMove());
    const std::vector<std::string> before = GridOf(board);
    const int moves = board.moveLeft;
    bool popup = false;
    float leftmost = 0;
    int frames = 0;
    for (; frames < 60 * 20 && !(board.Settled() && frames > 60); ++frames)
    {
        w.Step();
        popup = popup || pv::GameObject::Find("NoMatchesdPopup(Clone)");
        leftmost = std::min(leftmost, board.gameObject->localPosition.x);
    }
    EXPECT_TRUE(popup);
    const pv::Camera* camera = pv::Camera::main();
    EXPECT_LT(leftmost, -2 * (pv::kReferenceWidth / pv::kReferenceHeight) * camera->orthographicSize * 0.95f)
        << "the board slides a screen width to the left";
    EXPECT_FLOAT_EQ(board.gameObject->localPosition.x, 0);
    EXPECT_EQ(board.Unsettled(), "");
    EXPECT_TRUE(board.HasLegalMove());
    EXPECT_NE(GridOf(board), before);
    EXPECT_EQ(board.moveLeft, moves) << "a reshuffle costs no move";
    EXPECT_FALSE(board.hintItems.empty()) << "and the hint cycle goes on";
}

TEST(Hints, OnlyABoardWithoutAnyMoveIsReshuffled)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<Cell, std::string>> changed; // cells of the board without a move
        bool reshuffled;
    };
    const Case cases[] = {
        {"no move", {}, true},
        {"a rainbow beside plain pieces", {{{2, 2}, "@"}}, false},
        {"two breakers side by side", {{{2, 2}, "b|"}, {{2, 3}, "g-"}}, false},
        // The rainbow finder shows it, but the swap would be moved back: it is no move.
        {"a rainbow among marshmallows", {{{0, 0}, "@"}, {{0, 1}, "m"}, {{1, 0}, "m"}}, true},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> rows = kNoMove;
        for (const auto& [cell, token] : c.changed)
        {
            std::vector<std::string> tokens;
            std::istringstream in(rows[static_cast<size_t>(cell.i)]);
            for (std::string t; in >> t;) tokens.push_back(t);
            tokens[static_cast<size_t>(cell.j)] = token;
            std::string row;
            for (const std::string& t : tokens) row += (row.empty() ? "" : " ") + t;
            rows[static_cast<size_t>(cell.i)] = row;
        }
        TestWorld w;
        Configure::instance->showHint = true;
        ASSERT_TRUE(w.Load(GridText(rows, "1,1,1,1,0,0").Build()));
        Board& board = w.BuildGrid();
        EXPECT_EQ(board.HasLegalMove(), !c.reshuffled) << c.what;
        bool reshuffled = false;
        for (int k = 0; k < 60 * 8; ++k)
        {
            w.Step();
            reshuffled = reshuffled || board.state == GAME_STATE::NO_MATCHES_REGENERATING;
        }
        EXPECT_EQ(reshuffled, c.reshuffled) << c.what;
        EXPECT_EQ(board.Unsettled(), "") << c.what;
    }
}

TEST(Hints, PastItsBoundTheReshuffleLaysOutAMove)
{
    // Three plain pieces that line up only in one colour: most colourings fail, and past the
    // bound the pieces are laid out with the move. Either way the board comes back with it.
    const std::vector<std::string> rows = {"b g m m", "m m o m", "m m m m"};
    int laidOut = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed)
    {
        TestWorld w(seed);
        Configure::instance->showHint = true;
        ASSERT_TRUE(w.Load(GridText(rows).Build()));
        Board& board = w.BuildGrid();
        StepUntilSettled(w.engine, board, 60 * 20);
        EXPECT_EQ(board.Unsettled(), "") << "seed " << seed;
        EXPECT_EQ(PieceAt(board, 0, 0)->color, PieceAt(board, 1, 2)->color) << "seed " << seed;
        laidOut += pv::Log::Book().Contains(kPastTheBound);
    }
    EXPECT_GT(laidOut, 0);
}

TEST(Hints, ABoardThatCanNeverHoldAMoveEndsTheLevel)
{
    TestWorld w;
    Configure::instance->showHint = true;
    ASSERT_TRUE(w.LoadBoard(GridText({"b c1 c1", "c1 c1 kb", "c1 g c1"}).Build()));
    Board& board = w.BuildGrid();
    const int frames = StepUntilSettled(w.engine, board, 60 * 20);
    EXPECT_EQ(board.Unsettled(), "");
    EXPECT_TRUE(board.FinalPopupOpened()) << "the level is lost as if its moves ran out";
    EXPECT_TRUE(pv::Log::Book().Contains(kPastTheBound));
    EXPECT_LT(frames, 60 * 8) << "one colouring a frame, then the board comes back";
}
