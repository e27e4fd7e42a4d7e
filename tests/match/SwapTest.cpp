// The player's swap: the direction a drag picks, the tutorial's gate, the press on pieces that
// cannot move, the swap back and the move spent, the special combinations, and the special piece
// the swap itself marks.
#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/Help.h"
#include "board/Item.h"
#include "board/Node.h"
#include "board/UITop.h"
#include "level/LevelLoader.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "support/Boards.h"
#include "support/TestWorld.h"
#include "vocabulary/Configure.h"

using pv::Vector3;
using T = ITEM_TYPE;
using D = SWAP_DIRECTION;

namespace
{

// Steps until the swap's own animation has ended (swapTime plus a frame).
void FinishSwap(TestWorld& w)
{
    w.Step(static_cast<int>(Configure::instance->swapTime * 60) + 2);
}

const std::vector<std::string> kPlus = {"g o g", "o b o", "g o g"};

} // namespace

TEST(Swap, DirectionFromTheDragAndItsThreshold)
{
    struct Case
    {
        Vector3 delta;
        Vector3 direction; // swapDirection afterwards
        int row, column;   // the partner's cell, or -1 for no swap
        bool stillDragged;
    };
    // The middle piece of a 3 x 3 board; delta is the press point minus the pointer.
    const Case cases[] = {
        {{0.05f, 0, 0}, {0, 0, 0}, -1, -1, true},    // too short: the next frame tries again
        {{0.1f, 0, 0}, {0, 0, 0}, -1, -1, true},     // exactly 0.1 is still too short
        {{0.11f, 0, 0}, {1, 0, 0}, 1, 0, true},      // the pointer went left
        {{-0.3f, 0.1f, 0}, {-1, 0, 0}, 1, 2, true},  // right
        {{0.05f, 0.3f, 0}, {0, 1, 0}, 2, 1, true},   // down
        {{0, -0.3f, 0}, {0, -1, 0}, 0, 1, true},     // up
        {{0.2f, 0.2f, 0}, {0, 0, 0}, -1, -1, false}, // exactly diagonal: the drag ends
        {{-0.2f, -0.2f, 0}, {0, 0, 0}, -1, -1, false},
    };
    for (const Case& c : cases)
    {
        TestWorld w;
        Board& board = BuildGrid(w, kPlus);
        Item* middle = PieceAt(board, 1, 1);
        middle->drag = true;
        middle->SwapDirection(c.delta);
        const std::string what = std::to_string(c.delta.x) + ", " + std::to_string(c.delta.y);
        EXPECT_EQ(middle->swapDirection, c.direction) << what;
        EXPECT_EQ(middle->drag, c.stillDragged) << what;
        if (c.row < 0)
            EXPECT_FALSE(middle->swapItem) << what;
        else
        {
            EXPECT_EQ(middle->swapItem.Get(), PieceAt(board, c.row, c.column)) << what;
            EXPECT_EQ(board.touchedItem.Get(), middle) << what;
            EXPECT_EQ(board.swappedItem.Get(), PieceAt(board, c.row, c.column)) << what;
        }
    }
}

TEST(Swap, ADirectionWithoutAUsableNeighbourEndsTheDrag)
{
    // Left of the corner is off the board; below it a chocolate; right a caged piece.
    TestWorld w;
    Board& board = BuildGrid(w, {"b r#", "c2 g"});
    Item* corner = PieceAt(board, 0, 0);
    for (Vector3 delta : {Vector3{0.3f, 0, 0}, Vector3{0, 0.3f, 0}, Vector3{-0.3f, 0, 0}})
    {
        corner->drag = true;
        corner->SwapDirection(delta);
        EXPECT_FALSE(corner->drag);
        EXPECT_EQ(corner->swapDirection, Vector3::zero());
        EXPECT_FALSE(corner->neighborNode);
    }
    w.Step(30);
    EXPECT_EQ(GridOf(board), (std::vector<std::string>{"b r#", "c2 g"}));
    EXPECT_FALSE(board.lockSwap);
}

TEST(Swap, APressOnAPieceThatCannotMoveStartsNoDrag)
{
    TestWorld w;
    Board& board = BuildGrid(w, {"c1 kr b#", "g g b"});
    for (int j = 0; j < 3; ++j)
    {
        const Vector3 at = board.NodeLocalPosition(0, j);
        pv::Input::PushWorld(pv::PointerEvent::Type::Down, at);
        w.Step();
        EXPECT_FALSE(PieceAt(board, 0, j)->drag) << j;
        pv::Input::PushWorld(pv::PointerEvent::Type::Up, at);
        w.Step();
    }
    // A movable one does, and its release ends it.
    pv::Input::PushWorld(pv::PointerEvent::Type::Down, board.NodeLocalPosition(1, 0));
    w.Step();
    EXPECT_TRUE(PieceAt(board, 1, 0)->drag);
    pv::Input::PushWorld(pv::PointerEvent::Type::Up, board.NodeLocalPosition(1, 0));
    w.Step();
    EXPECT_FALSE(PieceAt(board, 1, 0)->drag);
}

TEST(Swap, TheTutorialAllowsOnlyItsGuidedSwap)
{
    struct Case
    {
        int level, step, order;
        D direction;
        bool allowed;
    };
    const Case cases[] = {
        {1, 2, 5, D::BOTTOM, true},   {1, 2, 14, D::TOP, true},     {1, 2, 5, D::TOP, false},
        {1, 2, 14, D::BOTTOM, false}, {1, 2, 6, D::BOTTOM, false},  {1, 1, 6, D::LEFT, true},
        {1, 0, 0, D::RIGHT, true},    {2, 1, 10, D::BOTTOM, true},  {2, 1, 17, D::TOP, true},
        {2, 2, 19, D::BOTTOM, true},  {2, 2, 10, D::BOTTOM, false}, {3, 1, 22, D::TOP, true},
        {3, 2, 46, D::TOP, true},     {3, 3, 18, D::BOTTOM, true},  {3, 4, 34, D::TOP, true},
        {3, 4, 26, D::TOP, false},    {3, 5, 3, D::LEFT, true},     {4, 1, 36, D::RIGHT, true},
        {4, 1, 37, D::LEFT, true},    {4, 1, 36, D::LEFT, false},   {4, 2, 53, D::LEFT, true},
        {5, 1, 42, D::RIGHT, true},   {5, 1, 43, D::RIGHT, false},  {6, 1, 46, D::LEFT, true},
        {6, 1, 45, D::TOP, false},    {7, 1, 1, D::TOP, true},
    };
    TestWorld w;
    Board& board = BuildGrid(w, std::vector<std::string>(9, "? ? ? ? ? ? ? ? ?"));
    Help* help = pv::GameObject::Create("Help")->AddComponent<Help>();
    for (const Case& c : cases)
    {
        w.Loader().level = c.level;
        help->step = c.step;
        const Item* piece = board.nodes[static_cast<size_t>(c.order)]->item.Get();
        EXPECT_EQ(piece->CheckHelpSwapable(c.direction), c.allowed)
            << "level " << c.level << " step " << c.step << " order " << c.order << " "
            << SwapDirectionName(c.direction);
    }
}

TEST(Swap, ASwapWithoutALineGoesBackAndCostsNothing)
{
    TestWorld w;
    Board& board = BuildGrid(w, {"b g o", "p r y"});
    const int moves = board.moveLeft;
    Drag(w, 0, 0, D::RIGHT);
    EXPECT_TRUE(board.lockSwap);
    FinishSwap(w); // the swap ends and the swap back starts
    FinishSwap(w);
    EXPECT_EQ(GridOf(board), (std::vector<std::string>{"b g o", "p r y"}));
    EXPECT_EQ(board.moveLeft, moves);
    EXPECT_FALSE(board.lockSwap);
    const Vector3 at = PieceAt(board, 0, 0)->gameObject->Position(), cell = board.NodeLocalPosition(0, 0);
    EXPECT_NEAR(at.x, cell.x, 1e-4);
    EXPECT_NEAR(at.y, cell.y, 1e-4);
    auto& audio = static_cast<pv::RecordingAudio&>(*w.engine.audio);
    EXPECT_EQ(audio.CountOf("Sounds/swap"), 1);
    EXPECT_EQ(audio.CountOf("Sounds/swapBack"), 1);
}

TEST(Swap, ASwapThatMakesALineSpendsAMove)
{
    TestWorld w;
    Board& board = BuildGrid(w, {"b g o", "r b b"});
    const int moves = board.moveLeft;
    const int shown = board.UITop->moves;
    Drag(w, 0, 0, D::BOTTOM);
    FinishSwap(w);
    EXPECT_EQ(board.moveLeft, moves - 1);
    EXPECT_EQ(board.UITop->moves, shown - 1) << "the top bar shows the move spent";
    EXPECT_EQ(PieceAt(board, 1, 0)->type, T::COOKIE_1);
    EXPECT_EQ(PieceAt(board, 0, 0)->type, T::COOKIE_5);
    EXPECT_EQ(PieceAt(board, 1, 0)->node.Get(), board.GetNode(1, 0));
    EXPECT_EQ(PieceAt(board, 1, 0)->gameObject->Parent(), board.GetNode(1, 0)->gameObject);
    EXPECT_EQ(board.dropTime, 1);
    RunUntilStill(w);
    EXPECT_FALSE(board.lockSwap);
}

TEST(Swap, WithoutCheckSwapEverySwapIsAMove)
{
    TestWorld w;
    Board& board = BuildGrid(w, {"b g o", "p r y"});
    Configure::instance->checkSwap = false;
    const int moves = board.moveLeft;
    Drag(w, 0, 0, D::RIGHT);
    RunUntilStill(w);
    EXPECT_EQ(GridOf(board), (std::vector<std::string>{"g b o", "p r y"}));
    EXPECT_EQ(board.moveLeft, moves - 1);
    EXPECT_FALSE(board.lockSwap);
}

TEST(Swap, WhichPairsAreSpecialCombinations)
{
    struct Case
    {
        T dragged, partner;
        bool special;
    };
    const Case cases[] = {
        {T::COOKIE_RAINBOW, T::COOKIE_2, true},
        {T::COOKIE_RAINBOW, T::COOKIE_3_X_BREAKER, true},
        {T::COOKIE_RAINBOW, T::COOKIE_RAINBOW, true},
        {T::COOKIE_2, T::COOKIE_RAINBOW, true},
        {T::COOKIE_4_BOMB_BREAKER, T::COOKIE_RAINBOW, true},
        {T::COOKIE_1_COLUMN_BREAKER, T::COOKIE_6_ROW_BREAKER, true},
        {T::COOKIE_1_BOMB_BREAKER, T::COOKIE_1_X_BREAKER, true},
        {T::COOKIE_1_COLUMN_BREAKER, T::COOKIE_1, false},
        {T::COOKIE_RAINBOW, T::MARSHMALLOW, false},
        {T::COOKIE_RAINBOW, T::GINGERBREAD_2, false},
        {T::GINGERBREAD_2, T::COOKIE_RAINBOW, false},
        {T::COOKIE_RAINBOW, T::COLLECTIBLE_3, false},
        {T::COOKIE_2, T::COOKIE_5, false},
    };
    for (const Case& c : cases)
    {
        Item dragged, partner;
        dragged.type = c.dragged;
        partner.type = c.partner;
        EXPECT_EQ(IsSpecialCombination(dragged, partner), c.special)
            << Value(c.dragged) << " + " << Value(c.partner);
    }
}

TEST(Swap, ARainbowOntoAGingerbreadWithoutALineGoesBack)
{
    TestWorld w;
    Board& board = BuildGrid(w, {"@ Gr b", "o g p"});
    Drag(w, 0, 0, D::RIGHT);
    RunUntilStill(w);
    EXPECT_EQ(GridOf(board), (std::vector<std::string>{"@ Gr b", "o g p"}));
}

TEST(Swap, TheSwapMarksItsOwnSpecialPiece)
{
    struct Case
    {
        std::vector<std::string> rows;
        int i, j;
        D direction;
        int markedRow, markedColumn; // -1: nothing marked
        T next;
    };
    const Case cases[] = {
        // A horizontal swap making a vertical four: a row breaker for the dragged piece.
        {{"b r o", "p r y", "r o g", "y r b"}, 2, 0, D::RIGHT, 2, 1, T::COOKIE_5_ROW_BREAKER},
        // A vertical swap making a horizontal four: a column breaker.
        {{"b r o p", "r o r r", "g y b o"}, 0, 1, D::BOTTOM, 1, 1, T::COOKIE_5_COLUMN_BREAKER},
        // The partner's four when the dragged piece makes nothing (by the same vector: a column).
        {{"b r o p", "r o r r", "g y b o"}, 1, 1, D::TOP, 1, 1, T::COOKIE_5_COLUMN_BREAKER},
        // A line of five: a rainbow.
        {{"r r g r r", "g b r y o"}, 1, 2, D::TOP, 0, 2, T::COOKIE_RAINBOW},
        // An L: only its horizontal arm counts (3), so the swap marks nothing; the bomb at the
        // corner comes from the cascade's own rule for L shapes.
        {{"g b p y", "r o b b", "g b o p", "y b r o"}, 0, 1, D::BOTTOM, 1, 1, T::COOKIE_1_BOMB_BREAKER},
    };
    for (const Case& c : cases)
    {
        TestWorld w;
        Board& board = BuildGrid(w, c.rows);
        Drag(w, c.i, c.j, c.direction);
        FinishSwap(w);
        for (int i = 0; i < static_cast<int>(c.rows.size()); ++i)
            for (int j = 0; board.GetNode(i, j); ++j)
            {
                const T expected = (i == c.markedRow && j == c.markedColumn) ? c.next : T::NONE;
                EXPECT_EQ(PieceAt(board, i, j)->next, expected) << c.rows[0] << ": cell " << i << ", " << j;
            }
    }
}

TEST(Swap, WhenBothPiecesMakeFoursOnlyTheDraggedOneIsMarked)
{
    // Dragging the red down makes a horizontal four of red in row 1; the blue it meets goes up
    // and makes a horizontal four of blue in row 0.
    TestWorld w;
    Board& board = BuildGrid(w, {"b b r b", "r r b r", "g o g o"});
    Drag(w, 0, 2, D::BOTTOM);
    FinishSwap(w);
    EXPECT_EQ(PieceAt(board, 1, 2)->next, T::COOKIE_5_COLUMN_BREAKER);
    EXPECT_EQ(PieceAt(board, 0, 2)->next, T::NONE);
}

TEST(Swap, TheSwapsTakenFollowTheBoardFromOneSearchToTheNext)
{
    // The search keeps its answer for as long as the board stays as it was: each change below
    // must show in the next search, and the whole list after a search for the first alone.
    TestWorld w;
    Board& b = BuildGrid(w, {"b b g y", //
                             "y g b o"});
    using Swaps = std::vector<std::pair<int, int>>;
    Swaps taken;
    ASSERT_TRUE(b.HasLegalMove());
    b.SwapsTaken(taken);
    EXPECT_EQ(taken, (Swaps{{2, 6}})); // the green down: blue, blue, blue along the top

    // A recoloured piece: the yellow at the top right turns green.
    Item* corner = PieceAt(b, 0, 3);
    corner->color = PieceAt(b, 0, 2)->color;
    corner->ChangeSpriteAndType(corner->color);
    ASSERT_TRUE(b.HasLegalMove());
    b.SwapsTaken(taken, true);
    EXPECT_EQ(taken, (Swaps{{1, 5}}));
    b.SwapsTaken(taken);
    EXPECT_EQ(taken, (Swaps{{1, 5}, {2, 6}}));

    // A piece being cleared makes no line.
    PieceAt(b, 0, 0)->destroying = true;
    b.SwapsTaken(taken);
    EXPECT_EQ(taken, (Swaps{{1, 5}}));
}

TEST(Swap, TheWholeListAfterTheFirstSwapOnABoardOneColumnWide)
{
    // Every swap is downward there, and the cell below is also the next one: the search that goes
    // on after the first must neither list it again nor skip the next.
    TestWorld w;
    Board& b = BuildGrid(w, {"y", "b", "y", "y", "g", "b", "g", "g"});
    using Swaps = std::vector<std::pair<int, int>>;
    Swaps taken;
    b.SwapsTaken(taken, true);
    EXPECT_EQ(taken, (Swaps{{0, 1}}));
    b.SwapsTaken(taken);
    EXPECT_EQ(taken, (Swaps{{0, 1}, {4, 5}}));
}

TEST(Swap, TheSwapsTakenAreThePairsThatLineUpWhenTradedOrCombine)
{
    // Against the board's own look with the two cells traded, on crowded boards with specials,
    // blockers, a cage, holes and pieces being cleared about: of three colours, of six (the
    // search packs several colours into a word), and on a board too wide for four colours a word.
    const std::vector<std::string> narrow = {"? ? ? ? ? ? ?",   "? ? @ ? ? m ?",  "? . ? ? r* ? ?",
                                             "? ? ? c2 ? b# ?", "? g| ? ? ? ? ?", "? ? ? ? kb ? y-"};
    const std::vector<std::string> wide = {"? ? ? ? ? ? ? ? ? ? ? ? ? ?",   "? ? @ ? ? m ? ? ? ? ? r* ? ?",
                                           "? . ? ? r* ? ? ? ? ? ? ? ? ?",  "? ? ? c2 ? b# ? ? ? ? ? ? ? ?",
                                           "? g| ? ? ? ? ? ? ? ? b# ? ? ?", "? ? ? ? kb ? y- ? ? ? ? ? ? ?"};
    struct Case
    {
        const std::vector<std::string>* rows;
        int colours;
    };
    for (const Case c : {Case{&narrow, 3}, Case{&narrow, 6}, Case{&wide, 6}})
        for (uint64_t seed = 1; seed <= 8; ++seed)
        {
            TestWorld w(seed);
            Board& board = BuildGrid(w, *c.rows);
            Scramble(board, c.colours, 3);
            const int rows = static_cast<int>(c.rows->size()),
                      columns = (static_cast<int>((*c.rows)[0].size()) + 1) / 2;
            std::vector<std::pair<int, int>> expected, taken;
            auto swappable = [](const Node* n)
            {
                const Item* p = n ? n->item.Get() : nullptr;
                return p && !p->destroying && p->Movable() ? p : nullptr;
            };
            for (int i = 0; i < rows; ++i)
                for (int j = 0; j < columns; ++j)
                    for (const auto& [di, dj] : {std::pair{0, 1}, std::pair{1, 0}})
                    {
                        const Node *a = board.GetNode(i, j), *b = board.GetNode(i + di, j + dj);
                        const Item *pa = swappable(a), *pb = swappable(b);
                        if (!pa || !pb) continue;
                        if (IsSpecialCombination(*pa, *pb) || board.LineThrough(*a, a, b) ||
                            board.LineThrough(*b, a, b))
                            expected.emplace_back(a->OrderOnBoard(), b->OrderOnBoard());
                    }
            board.SwapsTaken(taken);
            EXPECT_EQ(taken, expected) << c.colours << " colours, " << columns << " columns, seed " << seed;
            board.SwapsTaken(taken, true);
            const size_t firstOnly = expected.empty() ? 0 : 1;
            EXPECT_EQ(taken,
                      (std::vector<std::pair<int, int>>(expected.begin(), expected.begin() + firstOnly)))
                << c.colours << " colours, " << columns << " columns, seed " << seed;
        }
}
