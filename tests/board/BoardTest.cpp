// The board built from a level: cells and their objects, the geometry, the neighbour lookups,
// the border pieces around odd shapes, holes and pass-through cells, pieces and their colours,
// and the collection boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/Dumps.h"
#include "board/Board.h"
#include "board/Cage.h"
#include "board/Node.h"
#include "board/Prefabs.h"
#include "board/Tile.h"
#include "board/Waffle.h"
#include "level/LevelLoader.h"
#include "board/Item.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/Storage.h"
#include "support/LevelText.h"
#include "support/Paths.h"
#include "support/TestWorld.h"

using pv::GameObject;
using pv::Vector3;

namespace
{

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what = "")
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

// The border pieces of a cell's tile, by name.
std::set<std::string> Borders(const Node& n)
{
    // A set makes the comparison independent of creation order, but it also hides a piece created
    // twice. CountBorders counts children one by one, so the totals in the shape tests catch such
    // a duplicate.
    std::set<std::string> names;
    for (auto& child : n.tile->gameObject->Children()) names.insert(child->name);
    return names;
}

int CountBorders(Board& board)
{
    int count = 0;
    for (auto& n : board.nodes) count += n->tile->gameObject->ChildCount();
    return count;
}

// Takes one string per row and one character per cell: L and D are tiles that get a frame, a dot
// is a hole. All rows must be as long as the first, which sets the width. The returned board
// belongs to the world passed in, so that world has to outlive the reference.
Board& BuildShape(TestWorld& w, std::vector<std::string> rows)
{
    // The sizes are read here, before the next line moves the rows away.
    LevelText t(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    t.tiles = std::move(rows);
    EXPECT_TRUE(w.LoadBoard(t.Build()));
    return w.Build();
}

} // namespace

TEST(Board, GeometryOfANineByNineBoard)
{
    TestWorld w;
    ASSERT_TRUE(w.Load(LevelText(9, 9).Build()));
    Board& board = w.Build();
    ASSERT_EQ(board.nodes.size(), 81u);
    // Cell centres are 0.96 apart and the board is centred on (0, -1). Column 0 is four steps left
    // of the middle, -4 * 0.96 = -3.84, and row 0 is four steps up, 4 * 0.96 - 1 = 2.84. Rows grow
    // downwards while y grows upwards, so row 8 ends at -3.84 - 1 = -4.84.
    EXPECT_FLOAT_EQ(board.NodeSize(), 0.96f);
    ExpectNear(board.NodeLocalPosition(0, 0), {-3.84f, 2.84f, 0});
    ExpectNear(board.NodeLocalPosition(8, 8), {3.84f, -4.84f, 0});
    ExpectNear(board.firstNodePosition, {-3.84f, 2.84f, 0});
    // Pieces stand where their cells are.
    ExpectNear(w.NodeAt(8, 8).item->gameObject->Position(), {3.84f, -4.84f, 0});
    ExpectNear(w.NodeAt(4, 4).tile->gameObject->Position(), {0, -1, 0});
    // Cells are numbered row by row: 2 * 9 + 3 = 21.
    EXPECT_EQ(board.NodeOrder(2, 3), 21);
    EXPECT_EQ(w.NodeAt(2, 3).OrderOnBoard(), 21);
}

TEST(Board, GeometryOfAnEvenBoardIsCentredToo)
{
    TestWorld w;
    // LevelText takes columns first and rows second, while the board's lookups take row first and
    // column second.
    ASSERT_TRUE(w.Load(LevelText(8, 6).Build()));
    Board& board = w.Build();
    // With even counts no cell lies on the centre, so the outer cells are a half step off: x is
    // -3.5 * 0.96 = -3.36 and y is 2.5 * 0.96 - 1 = 1.4.
    ExpectNear(board.NodeLocalPosition(0, 0), {-3.36f, 1.4f, 0});
    ExpectNear(board.NodeLocalPosition(5, 7), {3.36f, -3.4f, 0});
}

TEST(Board, CellsAreNamedAndHoldTheirObjectsInOrder)
{
    TestWorld w;
    ASSERT_TRUE(w.Load(LevelText(4, 3).Build()));
    Board& board = w.Build();
    EXPECT_EQ(board.gameObject->name, "Board");
    ASSERT_EQ(board.gameObject->ChildCount(), 12);
    for (int k = 0; k < 12; ++k)
    {
        // The position in the nodes vector must equal the cell's order, since the tests and the
        // level's markers address cells by that number.
        const Node& n = *board.nodes[k];
        EXPECT_EQ(n.gameObject->name, "Node " + std::to_string(k));
        EXPECT_EQ(n.gameObject->Parent(), board.gameObject);
        EXPECT_EQ(n.OrderOnBoard(), k);
        EXPECT_EQ(n.board.Get(), &board);
        std::vector<std::string> children;
        for (auto& c : n.gameObject->Children()) children.push_back(c->name);
        // Children are compared as an ordered list, so creating the tile, the piece and the mask
        // in another order fails here.
        EXPECT_EQ(children, (std::vector<std::string>{"Tile", "Item", "Mask"})) << "cell " << k;
        // The links back from tile and piece to their cell, and from cell and piece to the board,
        // must point at these very objects.
        EXPECT_EQ(n.tile->node.Get(), &n);
        EXPECT_EQ(n.item->node.Get(), &n);
        EXPECT_EQ(n.item->board.Get(), &board);
    }
    // Every resource the board uses has its template: nothing was reported missing.
    for (const std::string& line : w.engine.log.Lines())
        EXPECT_EQ(line.find("missing template"), std::string::npos) << line;
}

TEST(Board, NeighbourLookups)
{
    TestWorld w;
    ASSERT_TRUE(w.Load(LevelText(4, 3).Build()));
    Board& board = w.Build();
    // Row and column have to be checked separately. On this board of 4 columns, (0, 4) would
    // otherwise become order 4, which is the real cell (1, 0), and the caller would get a wrong
    // neighbour in place of null.
    EXPECT_EQ(board.GetNode(-1, 0), nullptr);
    EXPECT_EQ(board.GetNode(0, -1), nullptr);
    EXPECT_EQ(board.GetNode(0, 4), nullptr);
    EXPECT_EQ(board.GetNode(3, 0), nullptr);
    const Node& centre = w.NodeAt(1, 1);
    // The centre cell has all eight neighbours, so each lookup can be paired with the row and
    // column it must return. Top means one row less, bottom one row more.
    const std::pair<Node*, std::pair<int, int>> around[] = {
        {centre.LeftNeighbor(), {1, 0}},       {centre.RightNeighbor(), {1, 2}},
        {centre.TopNeighbor(), {0, 1}},        {centre.BottomNeighbor(), {2, 1}},
        {centre.TopLeftNeighbor(), {0, 0}},    {centre.TopRightNeighbor(), {0, 2}},
        {centre.BottomLeftNeighbor(), {2, 0}}, {centre.BottomRightNeighbor(), {2, 2}},
    };
    for (auto [n, at] : around)
    {
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(std::make_pair(n->i, n->j), at);
    }
    EXPECT_EQ(w.NodeAt(2, 0).BottomNeighbor(), nullptr);
    EXPECT_EQ(w.NodeAt(2, 3).BottomRightNeighbor(), nullptr);
    // The cell after (0, 3) in order is (1, 0), so this fails if a lookup steps through the
    // numbering and wraps into the next row.
    EXPECT_EQ(w.NodeAt(0, 3).RightNeighbor(), nullptr);
    EXPECT_EQ(w.NodeAt(0, 0).TopLeftNeighbor(), nullptr);
}

TEST(Board, ALoneCellIsFramedOnAllFourSides)
{
    TestWorld w;
    Board& board = BuildShape(w, {"...", ".L.", "..."});
    // A piece's name starts with the side it lies on, then tells how its two ends finish. With no
    // tile around the cell, both ends of every side are corners.
    EXPECT_EQ(Borders(w.NodeAt(1, 1)),
              (std::set<std::string>{"top_left_corner_right_corner", "bottom_left_corner_right_corner",
                                     "left_top_corner_bottom_corner", "right_top_corner_bottom_corner"}));
    EXPECT_EQ(CountBorders(board), 4);
    // Each piece sits 0.55 units out from the tile's centre, towards its side.
    const Node& n = w.NodeAt(1, 1);
    const Vector3 centre = n.tile->gameObject->Position();
    // Half a cell is 0.48, so an offset of 0.55 puts each piece 0.07 outside the cell's edge.
    const std::pair<const char*, Vector3> offsets[] = {{"top_left_corner_right_corner", {0, 0.55f, 0}},
                                                       {"bottom_left_corner_right_corner", {0, -0.55f, 0}},
                                                       {"left_top_corner_bottom_corner", {-0.55f, 0, 0}},
                                                       {"right_top_corner_bottom_corner", {0.55f, 0, 0}}};
    for (auto [name, offset] : offsets)
    {
        GameObject* piece = n.tile->gameObject->FindChild(name);
        // The fatal check protects the dereference on the next line when a piece is missing.
        ASSERT_NE(piece, nullptr) << name;
        ExpectNear(piece->Position(), centre + offset, name);
    }
}

TEST(Board, BordersOfAnLShape)
{
    TestWorld w;
    Board& board = BuildShape(w, {"L..", "D..", "LDL"});
    // Only sides without a tile next to them get a piece. The cell below (0, 0) is a tile, so
    // there is no bottom piece, and the left piece runs straight on at its lower end.
    EXPECT_EQ(Borders(w.NodeAt(0, 0)),
              (std::set<std::string>{"top_left_corner_right_corner", "left_top_corner_left",
                                     "right_top_corner_right"}));
    // The right side of (1, 0) meets the top side of (2, 1) in the inner angle of the L. Both
    // pieces therefore end in a bevel there, where an outer angle would have a corner.
    EXPECT_EQ(Borders(w.NodeAt(1, 0)), (std::set<std::string>{"left_left_left", "right_right_bottom_bevel"}));
    EXPECT_EQ(Borders(w.NodeAt(2, 0)),
              (std::set<std::string>{"bottom_left_corner_bottom", "left_left_bottom_corner"}));
    EXPECT_EQ(Borders(w.NodeAt(2, 1)), (std::set<std::string>{"top_left_bevel_top", "bottom_bottom_bottom"}));
    EXPECT_EQ(Borders(w.NodeAt(2, 2)),
              (std::set<std::string>{"top_top_right_corner", "bottom_bottom_right_corner",
                                     "right_top_corner_bottom_corner"}));
    // Holes get no border pieces.
    EXPECT_TRUE(Borders(w.NodeAt(1, 1)).empty());
    // Five tiles have 20 sides, and the four joints between them hide two each: 20 - 8 = 12.
    EXPECT_EQ(CountBorders(board), 12);
}

TEST(Board, BordersOfARing)
{
    TestWorld w;
    Board& board = BuildShape(w, {"LDL", "D.D", "LDL"});
    // The bottom of (0, 1) faces the enclosed hole and has a tile diagonally below at both ends,
    // so it is bevelled twice.
    EXPECT_EQ(Borders(w.NodeAt(0, 1)),
              (std::set<std::string>{"top_top_top", "bottom_left_bevel_right_bevel"}));
    EXPECT_EQ(Borders(w.NodeAt(1, 0)),
              (std::set<std::string>{"left_left_left", "right_top_bevel_bottom_bevel"}));
    EXPECT_EQ(Borders(w.NodeAt(0, 0)),
              (std::set<std::string>{"top_left_corner_top", "left_top_corner_left"}));
    EXPECT_EQ(Borders(w.NodeAt(2, 2)),
              (std::set<std::string>{"bottom_bottom_right_corner", "right_right_bottom_corner"}));
    EXPECT_EQ(CountBorders(board), 16); // twelve outside, four inside
}

TEST(Board, HolesAndPassThroughCells)
{
    // Column 1 has a hole at the top of the middle column; column 2 a pass-through cell.
    LevelText t(3, 3);
    // The underscore is a pass-through cell. Neither it nor the hole can hold a piece, but they
    // differ in whether pieces can fall through them.
    t.tiles = {"L._", "LLL", "LLL"};
    // Keys are cell orders: 1 is the hole at (0, 1) and 2 the pass-through cell at (0, 2). Both
    // are given a piece, a waffle and a cage to show which of these depend on the tile.
    t.items = {{1, "blue"}, {2, "red"}};
    t.waffles = {{1, "waffle_1"}, {2, "waffle_2"}};
    t.cages = {1, 2};
    TestWorld w;
    ASSERT_TRUE(w.Load(t.Build()));
    w.Build();
    const Node& hole = w.NodeAt(0, 1);
    const Node& pass = w.NodeAt(0, 2);
    for (const Node* n : {&hole, &pass})
    {
        EXPECT_FALSE(n->CanStoreItem());
        EXPECT_FALSE(n->item) << "a piece code on a cell that cannot hold one creates nothing";
        EXPECT_EQ(n->gameObject->FindChild("Mask"), nullptr);
        EXPECT_TRUE(n->waffle) << "waffles do not look at the tile";
        EXPECT_TRUE(n->cage) << "cages do not look at the tile";
        auto* sprite = n->tile->gameObject->GetComponent<pv::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        // Hole and pass-through cell share one picture, so only the tile's type tells them apart.
        EXPECT_EQ(sprite->picture, "Prefabs/PlayScene/TileLayer/NoneTile");
    }
    EXPECT_EQ(hole.tile->type, TILE_TYPE::NONE);
    EXPECT_EQ(pass.tile->type, TILE_TYPE::PASS_THROUGH);
    EXPECT_EQ(pass.waffle->type, WAFFLE_TYPE::WAFFLE_2);
    EXPECT_FALSE(hole.CanGoThrough());
    EXPECT_TRUE(pass.CanGoThrough());
    EXPECT_TRUE(w.NodeAt(0, 0).CanGoThrough());
    // New pieces reach the cell below a pass-through cell, but not the one below a hole.
    EXPECT_TRUE(w.NodeAt(1, 2).CanGenerateNewItem());
    EXPECT_TRUE(w.NodeAt(2, 2).CanGenerateNewItem());
    EXPECT_FALSE(w.NodeAt(1, 1).CanGenerateNewItem());
    EXPECT_FALSE(w.NodeAt(2, 1).CanGenerateNewItem());
    EXPECT_TRUE(w.NodeAt(0, 0).CanGenerateNewItem());
    // Being in the top row is not enough: a cell that cannot store a piece generates none, even
    // the pass-through cell that lets pieces by.
    EXPECT_FALSE(hole.CanGenerateNewItem());
    EXPECT_FALSE(pass.CanGenerateNewItem());
}

TEST(Board, PiecesThatCannotMoveBlockNewPiecesBelowThem)
{
    LevelText t(3, 3);
    // Orders 0, 1 and 2 fill the top row with three pieces that cannot move: chocolate, a red
    // piece held by the cage below, and rock candy. Order 4 is the marshmallow at (1, 1), which
    // can.
    t.items = {{0, "chocolate_2"}, {1, "red"}, {2, "blue_rock_candy"}, {4, "marshmallow"}};
    t.cages = {1};
    TestWorld w;
    ASSERT_TRUE(w.Load(t.Build()));
    w.Build();
    EXPECT_FALSE(w.NodeAt(0, 0).item->Movable());
    EXPECT_FALSE(w.NodeAt(0, 1).item->Movable()) << "a caged piece cannot move";
    EXPECT_TRUE(w.NodeAt(1, 1).item->Movable());
    EXPECT_TRUE(w.NodeAt(0, 0).CanGenerateNewItem()) << "the top row can always generate";
    EXPECT_FALSE(w.NodeAt(1, 0).CanGenerateNewItem());
    // The marshmallow directly above is movable, so the block comes from the caged piece two rows
    // up. The check has to look at the whole column above, not just at the nearest cell.
    EXPECT_FALSE(w.NodeAt(2, 1).CanGenerateNewItem());
    EXPECT_FALSE(w.NodeAt(2, 2).CanGenerateNewItem());
}

TEST(Board, FixedPiecesGetTheirTypeColourAndPicture)
{
    TestWorld w;
    ASSERT_TRUE(w.Load(*pv::ReadWholeFile(FixturePath("sampler.json"))));
    w.Build();
    // Each row gives a cell and what its fixed code must become. The picture path doubles as the
    // label of a failing row.
    struct Case
    {
        int i, j;
        ITEM_TYPE type;
        int color;
        const char* picture;
    } cases[] = {
        {0, 0, ITEM_TYPE::COOKIE_1, 1, "Prefabs/Cookies/blue"},
        {0, 2, ITEM_TYPE::COOKIE_5_ROW_BREAKER, 5, "Prefabs/Cookies/red_row_breaker"},
        {0, 4, ITEM_TYPE::COOKIE_RAINBOW, 0, "Prefabs/Cookies/rainbow"},
        {1, 3, ITEM_TYPE::CHOCOLATE_3_LAYER, 0, "Prefabs/Items/chocolate_3"},
        {1, 4, ITEM_TYPE::COOKIE_6_X_BREAKER, 6, "Prefabs/Cookies/yellow_x_breaker"},
        {2, 1, ITEM_TYPE::COOKIE_4_BOMB_BREAKER, 4, "Prefabs/Cookies/purple_bomb_breaker"},
        {2, 2, ITEM_TYPE::COOKIE_3_COLUMN_BREAKER, 3, "Prefabs/Cookies/orange_column_breaker"},
        {2, 3, ITEM_TYPE::ROCK_CANDY_1, 1, "Prefabs/Items/rock_candy_1"},
        {3, 0, ITEM_TYPE::COLLECTIBLE_4, 4, "Prefabs/Items/collectible_4"},
        {3, 2, ITEM_TYPE::GINGERBREAD_2, 2, "Prefabs/Items/gingerbread_2"},
    };
    for (const Case& c : cases)
    {
        const Item* item = w.NodeAt(c.i, c.j).item.Get();
        ASSERT_NE(item, nullptr) << c.picture;
        EXPECT_EQ(item->type, c.type) << c.picture;
        EXPECT_EQ(item->color, c.color) << c.picture;
        EXPECT_EQ(item->gameObject->name, "Item");
        auto* sprite = item->gameObject->GetComponent<pv::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->picture, c.picture);
        EXPECT_EQ(sprite->sortingLayer, DrawingLayer::Pieces);
    }
    // Placeholders are drawn from the level's colours (blue, green, purple, red, yellow).
    const LevelLoader& l = w.Loader();
    for (auto [i, j] : {std::pair{0, 1}, {2, 0}, {3, 1}, {3, 3}})
    {
        const Item* item = w.NodeAt(i, j).item.Get();
        ASSERT_NE(item, nullptr);
        // The draw is random, so the test asks only that the type is among those the level uses.
        EXPECT_NE(std::find(l.usingCookies.begin(), l.usingCookies.end(), item->type), l.usingCookies.end());
    }
    const Item* gingerbread = w.NodeAt(0, 3).item.Get();
    // The range test relies on the six gingerbread types having consecutive values in the enum.
    EXPECT_TRUE(gingerbread->type >= ITEM_TYPE::GINGERBREAD_1 &&
                gingerbread->type <= ITEM_TYPE::GINGERBREAD_6);
    const Item* rock = w.NodeAt(2, 4).item.Get();
    EXPECT_TRUE(rock->type >= ITEM_TYPE::ROCK_CANDY_1 && rock->type <= ITEM_TYPE::ROCK_CANDY_6);
    // Rock candy types are numbered from 42, so subtracting 41 gives the colour: ROCK_CANDY_1 is
    // 42 and has colour 1.
    EXPECT_EQ(rock->color, Value(rock->type) - 41);
}

TEST(Board, RandomGingerbreadTakesTheColourWeights)
{
    LevelText t(9, 9);
    for (int k = 0; k < 81; ++k) t.items[k] = "generic_gingerbread";
    // The two pairs of properties contradict each other on purpose. The cookie weights favour blue
    // 50 to 1, while the gingerbread ones allow only the second colour and would give no blue at
    // all.
    t.properties["cookies"] = "1,1,0,0,0,0";
    t.properties["cookies_weight"] = "50,1,0,0,0,0";
    t.properties["gingerbread"] = "0,1,0,0,0,0";
    t.properties["gingerbread_weight"] = "0,100,0,0,0,0";
    TestWorld w;
    ASSERT_TRUE(w.LoadBoard(t.Build()));
    Board& board = w.Build();
    int blue = 0;
    for (auto& n : board.nodes) blue += n->item->type == ITEM_TYPE::GINGERBREAD_1;
    // About 50 / 51 of 81 pieces, some 79, should be blue. The limit of 70 leaves room for chance
    // and is still far from what the gingerbread weights would give.
    EXPECT_GT(blue, 70);
}

TEST(Board, PiecesCanBeTouched)
{
    TestWorld w;
    ASSERT_TRUE(w.Load(LevelText(3, 3).Build()));
    w.Build();
    const Vector3 at = w.NodeAt(1, 1).item->gameObject->Position();
    auto touched = [](Vector3 p)
    {
        pv::TouchArea* area = pv::Physics2D::OverlapPoint(p);
        return area ? area->gameObject : nullptr;
    };
    // Half a cell is 0.48, so 0.4 is still inside this piece's area and 0.5 is already in the next
    // one. The last column ends at 0.48 + 0.96 = 1.44, so 1.5 is off the board.
    EXPECT_EQ(touched(at + Vector3{0.4f, -0.4f, 0}), w.NodeAt(1, 1).item->gameObject);
    EXPECT_EQ(touched(at + Vector3{0.5f, 0, 0}), w.NodeAt(1, 2).item->gameObject) << "each area is one cell";
    EXPECT_EQ(touched(at + Vector3{1.5f, 0, 0}), nullptr);
}

TEST(Board, ListOfItemsAndColumnScanWithHoles)
{
    LevelText t(3, 4);
    t.tiles = {"..L", ".LL", "LL.", "LL."};
    TestWorld w;
    ASSERT_TRUE(w.Load(t.Build()));
    Board& board = w.Build();
    const auto items = board.GetListItems();
    ASSERT_EQ(items.size(), 12u);
    // The list keeps one entry per cell, row by row, with an empty entry for a hole. An index in
    // it can therefore be used as a cell order.
    const bool expected[] = {false, false, true, false, true, true, true, true, false, true, true, false};
    for (int k = 0; k < 12; ++k) EXPECT_EQ(static_cast<bool>(items[k]), expected[k]) << "cell " << k;
    EXPECT_EQ(items[5].Get(), w.NodeAt(1, 2).item.Get());

    // The scan starts at the given row and goes down to the first piece. Column 0 has holes in
    // rows 0 and 1, so it stops at row 2.
    ExpectNear(board.ColumnFirstItemPosition(0, 0), w.NodeAt(2, 0).item->gameObject->Position());
    ExpectNear(board.ColumnFirstItemPosition(0, 1), w.NodeAt(1, 1).item->gameObject->Position());
    ExpectNear(board.ColumnFirstItemPosition(3, 1), w.NodeAt(3, 1).item->gameObject->Position());
    // Rows 2 and 3 of column 2 are holes, so nothing is found and the answer is the zero vector. A
    // row or column outside the board gives the same answer.
    ExpectNear(board.ColumnFirstItemPosition(2, 2), Vector3::zero());
    ExpectNear(board.ColumnFirstItemPosition(-1, 0), Vector3::zero());
    ExpectNear(board.ColumnFirstItemPosition(0, 5), Vector3::zero());
}

// Column 2's bottom cell is a hole: the column marker puts no box there, but the cell marker on
// that same hole does.
static LevelText BoxLevel(const char* target)
{
    LevelText t(3, 3);
    t.tiles = {"LLL", "LLL", "LL."};
    // The first number of the target decides whether boxes appear: 5 asks for collectibles, 2 does
    // not.
    t.properties["target_2"] = target;
    // These are column numbers. Column 0 gets its box under cell (2, 0), and 7 lies outside this
    // board of three columns and must be ignored.
    t.properties["collectible_collect_marker"] = "0,2,7";
    // These are cell orders: 8 is the hole at (2, 2) and 4 is the middle cell (1, 1).
    t.properties["collectible_collect_node_marker"] = "8,4";
    return t;
}

// Counts the boxes because cell (2, 2) is named by both markers, and a second box there would go
// unnoticed in a search by name.
static int Boxes(const Node& n)
{
    int count = 0;
    for (auto& c : n.gameObject->Children()) count += c->name == "Box";
    return count;
}

TEST(Board, CollectionBoxes)
{
    TestWorld w;
    ASSERT_TRUE(w.Load(BoxLevel("5,4,1").Build()));
    Board& board = w.Build();
    EXPECT_EQ(Boxes(w.NodeAt(2, 0)), 1);
    EXPECT_EQ(Boxes(w.NodeAt(2, 2)), 1);
    EXPECT_EQ(Boxes(w.NodeAt(1, 1)), 1);
    int total = 0;
    for (auto& n : board.nodes) total += Boxes(*n);
    // The total shows that no other cell got a box, for example through the column number that is
    // out of range.
    EXPECT_EQ(total, 3);
    // The box hangs 0.76 below the cell's centre, which is 0.28 below its lower edge.
    ExpectNear(w.NodeAt(2, 0).gameObject->FindChild("Box")->Position(),
               board.NodeLocalPosition(2, 0) + Vector3{0, -0.76f, 0});
}

TEST(Board, NoCollectionBoxesWithoutACollectibleTarget)
{
    TestWorld w;
    ASSERT_TRUE(w.Load(BoxLevel("2,4,1").Build()));
    Board& board = w.Build();
    for (auto& n : board.nodes) EXPECT_EQ(Boxes(*n), 0);
}

TEST(Board, DumpShowsEveryCellInOrder)
{
    TestWorld w;
    ASSERT_TRUE(w.Load(*pv::ReadWholeFile(FixturePath("sampler.json"))));
    w.Build();
    const nlohmann::json dump = plumvale::Dump(w.engine, "board");
    EXPECT_EQ(dump["column"], 5);
    EXPECT_EQ(dump["row"], 4);
    ASSERT_EQ(dump["nodes"].size(), 20u);
    const nlohmann::json& hole = dump["nodes"][6];
    // Order 6 is 1 * 5 + 1, the cell (1, 1). The whole object is compared, so a missing or an
    // additional key fails too. The waffle is listed although the cell is a hole.
    EXPECT_EQ(hole, (nlohmann::json{{"i", 1},
                                    {"j", 1},
                                    {"tile", 0},
                                    {"waffle", 2},
                                    {"item", 0},
                                    {"color", 0},
                                    {"cage", 0},
                                    {"next", 0}}));
    // Order 13 is 2 * 5 + 3, the cell (2, 3), where the sampler has a caged rock candy of colour
    // 1.
    const nlohmann::json& caged = dump["nodes"][13];
    EXPECT_EQ(caged["item"], 42);
    EXPECT_EQ(caged["color"], 1);
    EXPECT_EQ(caged["cage"], 1);
}

TEST(Board, BoardLoadsTheTryOutLevelWhenNoneWasChosen)
{
    TestWorld w;
    ASSERT_EQ(w.Loader().level, 0);
    // The scene is loaded directly, without the world's own Load, so that level is still 0 when
    // the board looks for one.
    w.engine.LoadSceneNow("play");
    EXPECT_EQ(w.Loader().level, 999);
    EXPECT_TRUE(w.engine.log.Contains("Levels/999 level 0"));
}

TEST(Board, ATallerBoardIsShownSmallerWithItsTopWhereANineRowBoardHasIt)
{
    // The picture's top edge of the board and its bottom, in reference units from the top.
    auto edges = [](int rows)
    {
        // Each call has a world of its own, so the main camera read below is the one set up for
        // this number of rows. Only plain floats leave the lambda, since the board and the camera
        // end with the world.
        TestWorld w;
        EXPECT_TRUE(w.Load(LevelText(9, rows).Build()));
        Board& board = w.Build();
        const pv::Camera* camera = pv::Camera::main();
        const float half = board.NodeSize() / 2;
        // Cell positions are centres, so half a cell is added above the first row and taken off
        // below the last to reach the board's edges.
        const float top = camera->WorldToReference(board.NodeLocalPosition(0, 0) + Vector3{0, half, 0}).y;
        const float bottom = camera->WorldToReference(board.NodeLocalPosition(rows - 1, 0) - Vector3{0, half, 0}).y;
        return std::pair{top, bottom};
    };
    const auto [nineTop, nineBottom] = edges(9);
    for (int rows : {10, 12})
    {
        const auto [top, bottom] = edges(rows);
        EXPECT_NEAR(top, nineTop, 0.5) << rows;
        // At full size a row takes 0.96 * 80 = 76.8 units, so even ten rows would pass the limit
        // of 70, and twelve would reach 230.4 lower. Both heights therefore have to be scaled down
        // to pass.
        EXPECT_LT(bottom, nineBottom + 70) << rows << ": the buttons below stay clear";
    }
    // Nine rows must span 691.2 reference units, at 80 units to one world unit. This anchors the
    // comparisons above, which are only relative to the nine-row board.
    EXPECT_NEAR(nineBottom - nineTop, 9 * 0.96f * 80, 0.5) << "nine rows at full size";
}
