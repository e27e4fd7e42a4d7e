// What a piece is and how it changes: the type predicates at the edges of each family, the
// same-colour conversions, the level's own type of a cell, the recolouring of the no-match pass
// and the random special piece.
#include <gtest/gtest.h>

#include <set>

#include "board/Board.h"
#include "board/Node.h"
#include "level/LevelLoader.h"
#include "board/Item.h"
#include "platform/Render.h"
#include "support/Boards.h"
#include "support/TestWorld.h"

using T = ITEM_TYPE;

namespace
{

// One row of the predicate table: a type and the answer expected from each predicate. Rows are
// filled by position, so a new flag or a changed order means editing every row and the column
// header above the table together.
struct Kind
{
    T type;
    // The family flags exclude one another in the table, and a row may have none: the rainbow, the
    // breakers and the two random markers belong to no family here.
    bool cookie, gingerbread, marshmallow, chocolate, rockCandy, collectible;
    // What a piece can do is listed apart from its family, since the two do not follow each other:
    // a marshmallow moves but does not match, a collectible moves but is not destroyable.
    bool column, row, bomb, x, matchable, destroyable, movable;
};

} // namespace

// Takes the first and last member of the numbered families, where a wrong range bound would show.
// The random markers are rows of their own because ROCK_CANDY_RANDOM matches and moves, while
// ROCK_CANDY_1 does neither.
TEST(Item, PredicatesAtTheEdgesOfEveryFamily)
{
    // cookie ginger marsh choc rock coll | col row bomb x | match destroy move
    const Kind kinds[] = {
        {T::COOKIE_RAINBOW, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1},
        {T::COOKIE_1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1},
        {T::COOKIE_1_COLUMN_BREAKER, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1},
        {T::COOKIE_1_ROW_BREAKER, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1},
        {T::COOKIE_1_BOMB_BREAKER, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1},
        {T::COOKIE_6, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1},
        {T::COOKIE_6_BOMB_BREAKER, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1},
        {T::MARSHMALLOW, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1},
        {T::GINGERBREAD_RANDOM, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1},
        {T::GINGERBREAD_1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1},
        {T::GINGERBREAD_6, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1},
        {T::CHOCOLATE_1_LAYER, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0},
        {T::CHOCOLATE_6_LAYER, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0},
        {T::ROCK_CANDY_RANDOM, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1},
        {T::ROCK_CANDY_1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0},
        {T::ROCK_CANDY_6, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0},
        {T::COOKIE_1_X_BREAKER, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1},
        {T::COOKIE_6_X_BREAKER, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1},
        {T::COLLECTIBLE_1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1},
        {T::COLLECTIBLE_20, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1},
    };
    for (const Kind& k : kinds)
    {
        // The piece has no board or node, so these predicates must answer from the type alone;
        // Movable in particular has to cope without a cell to look for a cage in.
        Item item;
        item.type = k.type;
        const std::string what = "type " + std::to_string(Value(k.type));
        EXPECT_EQ(item.IsCookie(), k.cookie) << what;
        EXPECT_EQ(item.IsGingerbread(), k.gingerbread) << what;
        EXPECT_EQ(item.IsMarshmallow(), k.marshmallow) << what;
        EXPECT_EQ(item.IsChocolate(), k.chocolate) << what;
        EXPECT_EQ(item.IsRockCandy(), k.rockCandy) << what;
        EXPECT_EQ(item.IsCollectible(), k.collectible) << what;
        EXPECT_EQ(Item::IsColumnBreaker(k.type), k.column) << what;
        EXPECT_EQ(Item::IsRowBreaker(k.type), k.row) << what;
        EXPECT_EQ(Item::IsBombBreaker(k.type), k.bomb) << what;
        EXPECT_EQ(Item::IsXBreaker(k.type), k.x) << what;
        // A breaker is exactly one of the four kinds, so no column of its own is needed. The
        // rainbow has all four at 0 and must therefore not count as a breaker.
        EXPECT_EQ(Item::IsBreaker(k.type), k.column || k.row || k.bomb || k.x) << what;
        EXPECT_EQ(item.Matchable(), k.matchable) << what;
        EXPECT_EQ(item.Destroyable(), k.destroyable) << what;
        EXPECT_EQ(item.Movable(), k.movable) << what;
    }
}

// Each conversion keeps the colour and changes the kind, whichever kind it starts from, and gives
// NONE for a type that has no single cookie colour to keep.
TEST(Item, SameColourConversions)
{
    struct Case
    {
        T (*convert)(T);
        T from, to;
    };
    // The cases cover plain pieces and breakers as sources, a conversion to the kind the piece
    // already has, which returns it unchanged, and sources outside the coloured cookies, which
    // give NONE.
    const Case cases[] = {
        {Item::GetBombBreaker, T::COOKIE_3_X_BREAKER, T::COOKIE_3_BOMB_BREAKER},
        {Item::GetCookie, T::COOKIE_3_X_BREAKER, T::COOKIE_3},
        {Item::GetCookie, T::COOKIE_6_BOMB_BREAKER, T::COOKIE_6},
        {Item::GetColumnBreaker, T::COOKIE_1, T::COOKIE_1_COLUMN_BREAKER},
        {Item::GetRowBreaker, T::COOKIE_2_COLUMN_BREAKER, T::COOKIE_2_ROW_BREAKER},
        {Item::GetXBreaker, T::COOKIE_6_ROW_BREAKER, T::COOKIE_6_X_BREAKER},
        {Item::GetXBreaker, T::COOKIE_1_X_BREAKER, T::COOKIE_1_X_BREAKER},
        {Item::GetCookie, T::MARSHMALLOW, T::NONE},
        {Item::GetBombBreaker, T::COOKIE_RAINBOW, T::NONE},
        {Item::GetXBreaker, T::GINGERBREAD_2, T::NONE},
        {Item::GetColumnBreaker, T::ROCK_CANDY_3, T::NONE},
        {Item::GetRowBreaker, T::COLLECTIBLE_4, T::NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(c.convert(c.from), c.to) << Value(c.from);

    // Row when the vector is mostly horizontal; a tie gives a column.
    EXPECT_EQ(Item::GetColRowBreaker(T::COOKIE_4, {0.96f, 0, 0}), T::COOKIE_4_ROW_BREAKER);
    // Sizes are compared without their signs: 0.96 across beats 0.2 up, so a drag to the left
    // gives a row just as one to the right does.
    EXPECT_EQ(Item::GetColRowBreaker(T::COOKIE_4, {-0.96f, 0.2f, 0}), T::COOKIE_4_ROW_BREAKER);
    EXPECT_EQ(Item::GetColRowBreaker(T::COOKIE_4, {0, -0.96f, 0}), T::COOKIE_4_COLUMN_BREAKER);
    EXPECT_EQ(Item::GetColRowBreaker(T::COOKIE_4, {0.5f, 0.5f, 0}), T::COOKIE_4_COLUMN_BREAKER);
}

TEST(Item, CagedPiecesDoNotMoveAndTheLevelTellsRandomFromFixed)
{
    TestWorld w;
    // A caged blue, a cell the level leaves random and a fixed red.
    Board& board = BuildGrid(w, {"b# ? r"});
    EXPECT_FALSE(PieceAt(board, 0, 0)->Movable());
    EXPECT_TRUE(PieceAt(board, 0, 1)->Movable());
    EXPECT_EQ(PieceAt(board, 0, 0)->OriginCookieType(), T::COOKIE_1);
    // The answer comes from the level's entry for the cell, not from the piece's current type, so
    // a random cell still reports the random marker after the board is built.
    EXPECT_EQ(PieceAt(board, 0, 1)->OriginCookieType(), T::COOKIE_RAMDOM);
    EXPECT_EQ(PieceAt(board, 0, 2)->OriginCookieType(), T::COOKIE_5);
}

TEST(Item, GenerateColorAvoidsExceptAndTheNeighboursAboveLeftAndRight)
{
    // Colours blue, green, orange, red, yellow; around the middle: red above, green left, blue
    // right, orange below. Without yellow (the except) only orange remains, the colour below.
    for (uint64_t seed = 1; seed <= 20; ++seed)
    {
        TestWorld w(seed);
        // The weights leave out colour 4, which is the middle piece's own, so the piece has to
        // change for the test to pass.
        Board& board = BuildGrid(w, {"0 r 0", "g p b", "0 o 0"}, "1,1,1,0,1,1");
        Item* middle = PieceAt(board, 1, 1);
        middle->GenerateColor(6);
        // Colour, type and picture must change together; a piece whose picture disagrees with its
        // type would match as something the player does not see.
        EXPECT_EQ(middle->color, 3);
        EXPECT_EQ(middle->type, T::COOKIE_3);
        EXPECT_EQ(middle->Sprite()->picture, "Prefabs/Cookies/orange");
    }
    // Four colours, all taken by the neighbours and except: any colour but except.
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 30; ++seed)
    {
        TestWorld w(seed);
        // Weights allow 1, 2, 5 and 6. Red above takes 5, green 2, blue 1, and the except removes
        // 6, so nothing is left and the neighbours' rule gives way.
        Board& board = BuildGrid(w, {"0 r 0", "g p b", "0 0 0"}, "1,1,0,0,1,1");
        Item* middle = PieceAt(board, 1, 1);
        middle->GenerateColor(6);
        EXPECT_NE(middle->color, 6);
        // Plain cookies lie four values apart: colour 1 is 3, colour 2 is 7 and colour 5 is 19.
        EXPECT_EQ(Value(middle->type), 4 * middle->color - 1);
        seen.insert(middle->color);
    }
    // Collecting over the seeds shows that the fallback really picks among all three colours
    // instead of settling on one.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 5}));
}

TEST(Item, ChangeSpriteAndTypeTakesOnlyTheSixColours)
{
    TestWorld w;
    Board& board = BuildGrid(w, {"b g"});
    Item* piece = PieceAt(board, 0, 0);
    piece->ChangeSpriteAndType(5);
    EXPECT_EQ(piece->type, T::COOKIE_5);
    EXPECT_EQ(piece->Sprite()->picture, "Prefabs/Cookies/red");
    // 7 and 0 lie just outside the valid 1 to 6. Both calls must leave the piece as the earlier
    // call with 5 made it, type and picture alike.
    piece->ChangeSpriteAndType(7);
    piece->ChangeSpriteAndType(0);
    EXPECT_EQ(piece->type, T::COOKIE_5);
    EXPECT_EQ(piece->Sprite()->picture, "Prefabs/Cookies/red");
}

// The chosen type goes into next, which is what the piece leaves in its cell when it is cleared.
TEST(Item, SetRandomNextTypeGivesAStripeOrBombOfTheColourToPlainPiecesOnly)
{
    std::set<T> seen;
    for (uint64_t seed = 1; seed <= 30; ++seed)
    {
        TestWorld w(seed);
        Board& board = BuildGrid(w, {"g g| @"});
        PieceAt(board, 0, 0)->SetRandomNextType();
        seen.insert(PieceAt(board, 0, 0)->next);
        PieceAt(board, 0, 1)->SetRandomNextType();
        PieceAt(board, 0, 2)->SetRandomNextType();
        // A stripe and a rainbow are already special, so their next stays NONE and clearing them
        // leaves no new special piece.
        EXPECT_EQ(PieceAt(board, 0, 1)->next, T::NONE);
        EXPECT_EQ(PieceAt(board, 0, 2)->next, T::NONE);
    }
    // Equality of the sets checks both ways: each of the three kinds turns up within the seeds,
    // and an X breaker or another colour never does.
    EXPECT_EQ(seen,
              (std::set<T>{T::COOKIE_2_COLUMN_BREAKER, T::COOKIE_2_ROW_BREAKER, T::COOKIE_2_BOMB_BREAKER}));
}
