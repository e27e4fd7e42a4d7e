// The level loader: the file format in both of its forms, the reading rules, the refusal of a
// malformed level as a whole, where a level comes from, and the weighted colour draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "app/Dumps.h"
#include "board/Board.h"
#include "board/Node.h"
#include "level/LevelLoader.h"
#include "platform/Pictures.h"
#include "platform/Storage.h"
#include "support/LevelText.h"
#include "support/Paths.h"
#include "support/TestWorld.h"

using nlohmann::json;

namespace
{

// Takes the engine's "level" dump as one JSON value, so that two definitions can be compared whole
// with a single EXPECT_EQ instead of field by field. The two-forms test and the refusal test both
// rest on this.
json LevelDump(TestWorld& w)
{
    return plumvale::Dump(w.engine, "level");
}

// The definition a level text loads to, in a world of its own.
json LoadedDump(const std::string& text)
{
    TestWorld w;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
    // cannot stand in a function that returns JSON. After a failed load the test is marked failed
    // and the dump is returned all the same.
    EXPECT_TRUE(w.Load(text));
    return LevelDump(w);
}

std::string ReadFixture(const std::string& name)
{
    auto text = pv::ReadWholeFile(FixturePath(name));
    // A fixture that cannot be read marks the test as failed under its name. The empty text
    // returned then is refused by the loader as invalid JSON, so the trouble shows up in the
    // caller too.
    EXPECT_TRUE(text.has_value()) << name;
    return text.value_or("");
}

} // namespace

TEST(LevelLoader, ReadsEveryFieldOfALevelFile)
{
    TestWorld w;
    ASSERT_TRUE(w.Load(ReadFixture("sampler.json")));
    const LevelLoader& l = w.Loader();
    EXPECT_EQ(l.column, 5);
    EXPECT_EQ(l.row, 4);
    EXPECT_EQ(l.moves, 20);
    // 5 columns by 4 rows give 20 cells. This is an ASSERT because the lines below index into the
    // layer, which would be out of bounds in a shorter one.
    ASSERT_EQ(l.tileLayerData.size(), 20u);
    EXPECT_EQ(l.tileLayerData[0], TILE_TYPE::LIGHT_TILE);
    EXPECT_EQ(l.tileLayerData[1], TILE_TYPE::DARD_TILE);
    EXPECT_EQ(l.tileLayerData[6], TILE_TYPE::NONE);
    EXPECT_EQ(l.tileLayerData[7], TILE_TYPE::PASS_THROUGH);
    EXPECT_EQ(l.waffleLayerData[6], WAFFLE_TYPE::WAFFLE_2);
    EXPECT_EQ(l.waffleLayerData[12], WAFFLE_TYPE::WAFFLE_3);
    EXPECT_EQ(l.cageLayerData[7], CAGE_TYPE::CAGE_1);
    EXPECT_EQ(l.cageLayerData[8], CAGE_TYPE::NONE);
    // Cells are numbered row by row from the top left, so on this board of 5 columns cell 7 is row
    // 1, column 2 (1 * 5 + 2). Cells missing from this list, such as 5 and 7, are simply not
    // checked.
    const std::pair<int, ITEM_TYPE> items[] = {
        {0, ITEM_TYPE::COOKIE_1},
        {1, ITEM_TYPE::COOKIE_RAMDOM},
        {2, ITEM_TYPE::COOKIE_5_ROW_BREAKER},
        {3, ITEM_TYPE::GINGERBREAD_RANDOM},
        {4, ITEM_TYPE::COOKIE_RAINBOW},
        {6, ITEM_TYPE::MARSHMALLOW},
        {8, ITEM_TYPE::CHOCOLATE_3_LAYER},
        {9, ITEM_TYPE::COOKIE_6_X_BREAKER},
        {11, ITEM_TYPE::COOKIE_4_BOMB_BREAKER},
        {12, ITEM_TYPE::COOKIE_3_COLUMN_BREAKER},
        {13, ITEM_TYPE::ROCK_CANDY_1},
        {14, ITEM_TYPE::ROCK_CANDY_RANDOM},
        {15, ITEM_TYPE::COLLECTIBLE_4},
        {17, ITEM_TYPE::GINGERBREAD_2},
    };
    for (auto [cell, type] : items) EXPECT_EQ(l.itemLayerData[cell], type) << "cell " << cell;
    // The name table is keyed by the tile's id in the tileset, written as text.
    EXPECT_EQ(l.names.at("0"), "none_tile");
    EXPECT_EQ(l.usingColors, (std::vector<int>{1, 2, 4, 5, 6}));
    // usingCookies runs parallel to usingColors: index 2 is the third colour in use, which is 4,
    // hence COOKIE_4. The weights in cookieWeight follow the same order.
    EXPECT_EQ(l.usingCookies[2], ITEM_TYPE::COOKIE_4);
    EXPECT_EQ(l.cookieWeight, (std::vector<int>{10, 5, 3, 2, 1}));
    EXPECT_EQ(l.usingGingerbreads,
              (std::vector<ITEM_TYPE>{ITEM_TYPE::GINGERBREAD_2, ITEM_TYPE::GINGERBREAD_3}));
    EXPECT_EQ(l.gingerbreadWeight, (std::vector<int>{4, 4}));
    EXPECT_EQ(l.maxGingerbread, 2);
    EXPECT_EQ(l.gingerbreadMarkers, (std::vector<int>{0, 2}));
    EXPECT_EQ(l.target1Type, TARGET_TYPE::COLLECTIBLE);
    EXPECT_EQ(l.target1Amount, 3);
    EXPECT_EQ(l.target1Color, 4);
    EXPECT_EQ(l.target3Type, TARGET_TYPE::SCORE);
    EXPECT_EQ(l.target3Amount, 3000);
    EXPECT_EQ(l.target4Type, TARGET_TYPE::NONE);
    EXPECT_EQ(l.score3Star, 3000);
    EXPECT_EQ(l.cake, 3);
    EXPECT_EQ(l.targetText, "Bring the acorns down and clear the blue cookies!");
    EXPECT_EQ(l.collectibleCollectColumnMarkers, (std::vector<int>{0, 4}));
    EXPECT_EQ(l.collectibleCollectNodeMarkers, (std::vector<int>{6}));
    EXPECT_EQ(l.collectibleGenerateMarkers, (std::vector<int>{1, 3}));
    EXPECT_EQ(l.collectibleMaxOnBoard, 2);
    EXPECT_EQ(l.marshmallowMoreThanTarget, 1);
}

TEST(LevelLoader, TheFormTiledSavesBackGivesTheSameDefinition)
{
    // The two fixtures are loaded in separate worlds, so nothing kept by one loader, such as its
    // name table, can make the second dump agree with the first.
    EXPECT_EQ(LoadedDump(ReadFixture("sampler.json")), LoadedDump(ReadFixture("sampler_tiled.json")));

    LevelText t(4, 3);
    t.items = {{0, "red"}, {5, "blue_x_breaker"}};
    t.properties["moves"] = 30; // Tiled saves int properties as numbers
    const json saved = LoadedDump(t.BuildTiledForm());
    EXPECT_EQ(LoadedDump(t.Build()), saved);
    // Equal dumps alone would not show a property that both forms lost in the same way, so one
    // value is also checked against the number set above.
    EXPECT_EQ(saved["moves"], 30);
}

TEST(LevelLoader, ColourFlagsAndWeights)
{
    // The flags and the weights are matched by position, and a colour's number is its position
    // counted from 1. In the first case the flags at 1, 3 and 6 are on, so the weights 5, 1 and 2
    // are kept, while the 9 at position 2 is dropped with its colour.
    struct Case
    {
        const char* cookies;
        const char* weights;
        std::vector<int> colors;
        std::vector<int> weight;
    } cases[] = {
        {"1,0,1,0,0,1", "5,9,1,0,0,2", {1, 3, 6}, {5, 1, 2}},
        {"1,2,1,1,1,1", "1,1,1,1,1,1", {1, 3, 4, 5, 6}, {1, 1, 1, 1, 1}}, // only a flag of exactly 1 counts
        {"1,1,1,1,1,1,1",
         "1,2,3,4,5,6,7",
         {1, 2, 3, 4, 5, 6},
         {1, 2, 3, 4, 5, 6}}, // past the sixth: no colour
        {"1,1,1,1",
         "0,4,2,1",
         {1, 2, 3, 4},
         {0, 4, 2, 1}}, // a zero weight keeps the colour in use but never draws it
        {" 1, 1 ,1", "3 , 4,1000", {1, 2, 3}, {3, 4, 1000}},
    };
    for (const Case& c : cases)
    {
        TestWorld w;
        LevelText t(3, 3);
        t.properties["cookies"] = c.cookies;
        t.properties["cookies_weight"] = c.weights;
        ASSERT_TRUE(w.Load(t.Build())) << c.cookies;
        EXPECT_EQ(w.Loader().usingColors, c.colors) << c.cookies;
        EXPECT_EQ(w.Loader().cookieWeight, c.weight) << c.cookies;
        // There is one piece type for each colour in use, also for a colour whose weight is zero.
        EXPECT_EQ(w.Loader().usingCookies.size(), c.colors.size());
    }
}

TEST(LevelLoader, TargetTexts)
{
    // A target text reads as type, amount and colour, so "2,30,4" asks for 30 cookies of colour 4.
    // The colour counts only in a text of exactly three parts: a fourth part makes it 0. A type
    // without an amount, as in "5", gives no target, while "14,3" has a type number that reads as
    // NONE and still keeps its amount of 3.
    struct Case
    {
        const char* text;
        TARGET_TYPE type;
        int amount, color;
    } cases[] = {
        {"2,30,4", TARGET_TYPE::COOKIE, 30, 4},   {"1,5000", TARGET_TYPE::SCORE, 5000, 0},
        {"2,30,4,1", TARGET_TYPE::COOKIE, 30, 0}, {"", TARGET_TYPE::NONE, 0, 0},
        {"14,3", TARGET_TYPE::NONE, 3, 0},        {"5", TARGET_TYPE::NONE, 0, 0},
        {"0,7", TARGET_TYPE::NONE, 7, 0},         {"13,2", TARGET_TYPE::ROCK_CANDY, 2, 0},
    };
    for (const Case& c : cases)
    {
        // How a text reads, apart from whether the level can be played (colour 0 cannot).
        TestWorld w;
        LevelText t(3, 3);
        t.properties["target_2"] = c.text;
        // LoadBoard takes what Load turns down: the refusal test further on shows "2,30,4,1"
        // refused by Load for asking for colour 0.
        ASSERT_TRUE(w.LoadBoard(t.Build())) << c.text;
        EXPECT_EQ(w.Loader().target2Type, c.type) << c.text;
        EXPECT_EQ(w.Loader().target2Amount, c.amount) << c.text;
        EXPECT_EQ(w.Loader().target2Color, c.color) << c.text;
    }
}

TEST(LevelLoader, OptionalRulesAndMarkerLists)
{
    TestWorld w;
    LevelText t(3, 3);
    // Empty parts of a marker list are skipped, in the middle and at the end, instead of being
    // read as 0 or refused: "3,,5," gives 3 and 5.
    t.properties["collectible_collect_marker"] = "3,,5,";
    t.properties["gingerbread"] = ""; // present but empty: no weights needed
    // A number that is present but empty reads as 0, unlike a text such as "many", which makes the
    // loader refuse the level.
    t.properties["gingerbread_max_on_board"] = "";
    // Given as a JSON number here, where the properties above are texts. The loader takes both.
    t.properties["collectible_max_on_board"] = 4;
    ASSERT_TRUE(w.Load(t.Build()));
    EXPECT_EQ(w.Loader().collectibleCollectColumnMarkers, (std::vector<int>{3, 5}));
    EXPECT_TRUE(w.Loader().usingGingerbreads.empty());
    EXPECT_TRUE(w.Loader().gingerbreadWeight.empty());
    EXPECT_EQ(w.Loader().maxGingerbread, 0);
    EXPECT_EQ(w.Loader().collectibleMaxOnBoard, 4);
    EXPECT_TRUE(w.Loader().collectibleGenerateMarkers.empty());

    // A later load clears what the earlier one set and the new file lacks.
    ASSERT_TRUE(w.Load(LevelText(3, 3).Build()));
    EXPECT_TRUE(w.Loader().collectibleCollectColumnMarkers.empty());
    EXPECT_EQ(w.Loader().collectibleMaxOnBoard, 0);
}

TEST(LevelLoader, TileIdsGoThroughTheNameTableAndEachLayerMapsOnlyItsOwnNames)
{
    // The tileset holds one tile, id 0, a dark tile; global id 1 stands for it.
    json doc = LevelText(2, 1).Document(false);
    // The tile's name is the image's file name without folder or extension, so this one is entered
    // as "dark_tile". Layer values are global ids, the tileset's first id plus the tile's own: 1 +
    // 0 = 1, which leaves 0 to mean an empty cell.
    doc["tilesets"][0]["tiles"] = {{"0", {{"image", "../tiles/dark_tile.png"}}}};
    // The same values go into each of the layers, so the checks below show one tile name read by
    // four different mappings.
    for (auto& layer : doc["layers"]) layer["data"] = {1, 0};
    TestWorld w;
    // LoadBoard, because a board of 2 x 1 has no three cells in a line and Load would refuse it as
    // unplayable.
    ASSERT_TRUE(w.LoadBoard(doc.dump()));
    EXPECT_EQ(w.Loader().tileLayerData, (std::vector<TILE_TYPE>{TILE_TYPE::DARD_TILE, TILE_TYPE::NONE}));
    // A dark tile in the item layer, waffle layer or cage layer is nothing there.
    EXPECT_EQ(w.Loader().itemLayerData[0], ITEM_TYPE::NONE);
    EXPECT_EQ(w.Loader().waffleLayerData[0], WAFFLE_TYPE::NONE);
    EXPECT_EQ(w.Loader().cageLayerData[0], CAGE_TYPE::NONE);
    // The argument is a layer value and not an id within the tileset. Id 0 is the dark tile here,
    // yet the layer value 0 still means no tile.
    EXPECT_EQ(w.Loader().DataToTileType(0), TILE_TYPE::NONE);

    // The table outlives loads: a later file that names id 0 differently keeps the first name.
    json other = LevelText(2, 1).Document(false);
    other["tilesets"][0]["tiles"]["0"] = {{"image", "tiles/light_tile.png"}};
    for (auto& layer : other["layers"]) layer["data"] = {1, 1};
    ASSERT_TRUE(w.LoadBoard(other.dump()));
    EXPECT_EQ(w.Loader().names.at("0"), "dark_tile");
    // The second file calls this tile a light one, but its value 1 leads to id 0, whose name was
    // fixed by the first load. Levels loaded one after another in the same loader must therefore
    // agree on their tile ids.
    EXPECT_EQ(w.Loader().tileLayerData[1], TILE_TYPE::DARD_TILE);
}

TEST(LevelLoader, APlayableCellTheItemLayerLeavesEmptyStartsWithARandomPiece)
{
    // Found by the board fuzzer: a gap at the start waited for the first move's refill, a cell no
    // line could pass. Holes stay empty.
    LevelText t(3, 3);
    // The middle cell, number 4, is a hole. Cell 1 in the top row has a tile, so of the two items
    // blanked below only that one lies on a playable cell.
    t.tiles = {"LDL", "D.D", "LDL"};
    t.items[1] = "";
    t.items[4] = "";
    TestWorld w;
    ASSERT_TRUE(w.Load(t.Build()));
    EXPECT_EQ(w.Loader().itemLayerData[1], ITEM_TYPE::COOKIE_RAMDOM);
    EXPECT_EQ(w.Loader().itemLayerData[4], ITEM_TYPE::NONE);
    // The build shows that the filled-in type becomes a real piece on its node, and that the hole
    // at row 1, column 1 gets none.
    Board& board = w.Build();
    EXPECT_TRUE(w.NodeAt(0, 1).item);
    EXPECT_FALSE(w.NodeAt(1, 1).item);
    EXPECT_EQ(board.CheckInvariants(), "");
}

TEST(LevelLoader, RefusesAMalformedLevelWholeAndKeepsThePreviousOne)
{
    using Edit = void (*)(json&);
    // Each case spoils a good 3 x 3 level in one respect and names a piece of the message expected
    // for it. The layers stand in the order tile, waffle, item, cage, so an edit of layers[2]
    // changes the pieces.
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        Edit edit;
        const char* fault; // part of the log line
    } cases[] = {
        {"no width", [](json& d) { d.erase("width"); }, "\"width\" is missing"},
        {"width not a number", [](json& d) { d["width"] = "three"; }, "\"width\" is not a whole number"},
        {"width a fraction", [](json& d) { d["width"] = 3.5; }, "\"width\" is not a whole number"},
        {"no cells", [](json& d) { d["height"] = 0; }, "needs at least one cell"},
        {"no tilesets", [](json& d) { d.erase("tilesets"); }, "\"tilesets\" is missing"},
        {"empty tilesets", [](json& d) { d["tilesets"] = json::array(); }, "holds no tileset"},
        {"external tileset",
         [](json& d) {
             // The whole tileset entry is replaced, so its tiles are gone and just the reference
             // to another file is left. The loader does not follow it but tells the user to embed
             // the tileset.
             d["tilesets"][0] = {{"firstgid", 1}, {"source", "plumvale.tsj"}};
         },
         "the first tileset is kept in plumvale.tsj; embed it in the map"},
        {"tile without image", [](json& d) { d["tilesets"][0]["tiles"]["3"].erase("image"); },
         "tile 3 has no \"image\" text"},
        {"unknown tile id", [](json& d) { d["layers"][2]["data"][4] = 500; },
         "tile id 500 at cell 4 is not in the tileset"},
        {"tile id not a number", [](json& d) { d["layers"][0]["data"][1] = "x"; },
         "value at cell 1 is not a whole number"},
        {"missing layer", [](json& d) { d["layers"].erase(3); }, "layer \"cage_layer\" is missing"},
        {"short layer", [](json& d) { d["layers"][1]["data"].erase(8); },
         "layer \"waffle_layer\" has 8 values; a 3 x 3 board needs 9"},
        {"long layer", [](json& d) { d["layers"][0]["data"].push_back(3); }, "has 10 values"},
        {"no properties", [](json& d) { d.erase("properties"); }, "\"properties\" is missing"},
        {"no cookies", [](json& d) { d["properties"].erase("cookies"); }, "property \"cookies\" is missing"},
        {"cookies a number", [](json& d) { d["properties"]["cookies"] = 1; },
         "property \"cookies\" must be a text"},
        {"too few weights", [](json& d) { d["properties"]["cookies_weight"] = "1,1,1"; },
         "\"cookies_weight\" has 3 weights for 6 flags"},
        {"bad flag", [](json& d) { d["properties"]["cookies"] = "1,1,yes,1,1,1"; }, "holds 'yes'"},
        {"no positive weight", [](json& d) { d["properties"]["cookies_weight"] = "0,0,0,0,0,0"; },
         "no colour has a positive weight"},
        {"enabled colours all weightless",
         [](json& d)
         { d["properties"]["cookies"] = "0,1,0,0,0,0", d["properties"]["cookies_weight"] = "5,0,5,5,5,5"; },
         "no colour has a positive weight"},
        {"gingerbread without weights", [](json& d) { d["properties"]["gingerbread"] = "1,1"; },
         "\"gingerbread_weight\" is missing"},
        {"too few gingerbread weights",
         [](json& d) { d["properties"]["gingerbread"] = "1,1", d["properties"]["gingerbread_weight"] = "1"; },
         "1 weights for 2 flags"},
        {"moves not a number", [](json& d) { d["properties"]["moves"] = "ten"; },
         "property \"moves\" is not a whole number"},
        {"no target 4", [](json& d) { d["properties"].erase("target_4"); },
         "property \"target_4\" is missing"},
        {"bad target", [](json& d) { d["properties"]["target_1"] = "2,lots"; }, "holds 'lots'"},
        {"no star score", [](json& d) { d["properties"].erase("score_2_star"); },
         "property \"score_2_star\" is missing"},
        {"no cake", [](json& d) { d["properties"].erase("cake"); }, "property \"cake\" is missing"},
        {"target text a number", [](json& d) { d["properties"]["target_text"] = 5; },
         "\"target_text\" must be a text"},
        {"bad marker", [](json& d) { d["properties"]["collectible_collect_marker"] = "1,two"; },
         "holds 'two'"},
        {"bad optional number", [](json& d) { d["properties"]["marshmallow_more_than_target"] = "many"; },
         "is not a whole number"},
        {"properties a text", [](json& d) { d["properties"] = "moves=3"; }, "neither an object nor a list"},
        // Well formed, but the game could never play it.
        {"too wide", [](json& d) { d["width"] = 33; },
         "the board is 33 x 3; the game plays boards of at most 32 x 32"},
        {"too tall", [](json& d) { d["height"] = "1000"; }, "the board is 3 x 1000; the game plays"},
        {"all holes",
         [](json& d) {
             // Nine zeros keep the layer at the right length, so the refusal comes from the board
             // having nothing but holes and not from the count of values.
             d["layers"][0]["data"] = json::array({0, 0, 0, 0, 0, 0, 0, 0, 0});
         },
         "no cell can hold a piece"},
        {"all chocolate",
         [](json& d) { d["layers"][2]["data"] = std::vector<int>(9, LevelText::GlobalId("chocolate_1")); },
         "no cell can hold a piece"},
        {"one cell",
         [](json& d)
         {
             // The layers must shrink together with the board, or the length check would refuse
             // the level before the check for three cells in a line is reached.
             d["width"] = d["height"] = 1;
             // json::array keeps the single value wrapped in a list, as a layer's data must be.
             for (auto& layer : d["layers"]) layer["data"] = json::array({layer["data"][0]});
         },
         "no three cells in a row or a column can hold pieces"},
        {"no line of three", // pieces only in the corners and the middle
         [](json& d)
         {
             // Rock candy on 1, 3, 5 and 7 breaks each row and column of the board: the top row 0,
             // 1, 2 at cell 1, for example, and the left column 0, 3, 6 at cell 3. The diagonals
             // stay open but do not count as lines.
             for (int k : {1, 3, 5, 7}) d["layers"][2]["data"][k] = LevelText::GlobalId("generic_rock_candy");
         },
         "no three cells in a row"},
        {"no moves", [](json& d) { d["properties"]["moves"] = 0; },
         "property \"moves\" is 0; a level needs at least one move"},
        {"negative moves", [](json& d) { d["properties"]["moves"] = "-5"; }, "\"moves\" is -5"},
        {"two colours", [](json& d) { d["properties"]["cookies"] = "1,0,0,0,1,0"; },
         "pieces are drawn from 2 colours (a flag of 1 and a positive weight); a level needs at least 3"},
        {"two colours weigh", [](json& d) { d["properties"]["cookies_weight"] = "1,0,0,0,0,1"; },
         "pieces are drawn from 2 colours"},
        {"a huge weight", [](json& d) { d["properties"]["cookies_weight"] = "1,1,1,1,1,2147483647"; },
         "\"cookies_weight\" gives yellow the weight 2147483647; a weight is a whole number from 0 to 1000"},
        {"a weight past the bound", [](json& d) { d["properties"]["cookies_weight"] = "1001,1,1,1,1,1"; },
         "gives blue the weight 1001"},
        {"a negative weight", [](json& d) { d["properties"]["cookies_weight"] = "1,-5,1,1,1,1"; },
         "gives green the weight -5"},
        {"a huge gingerbread weight",
         [](json& d)
         { d["properties"]["gingerbread"] = "0,1", d["properties"]["gingerbread_weight"] = "0,5000"; },
         "\"gingerbread_weight\" gives green the weight 5000"},
        {"target colour 99", [](json& d) { d["properties"]["target_2"] = "2,10,99"; },
         "\"target_2\" asks for pieces of colour 99, which the level does not use (it uses 1, 2, 3, 4, 5, "
         "6)"},
        {"target colour not in use",
         [](json& d) { d["properties"]["cookies"] = "1,1,1,0,1,1", d["properties"]["target_1"] = "2,10,4"; },
         "\"target_1\" asks for pieces of colour 4, which the level does not use (it uses 1, 2, 3, 5, 6)"},
        {"target without a colour", [](json& d) { d["properties"]["target_3"] = "2,30,4,1"; },
         "asks for pieces of colour 0"},
    };
    for (const Case& c : cases)
    {
        TestWorld w;
        // The earlier level differs in size and in a piece from the spoiled one, so a refused load
        // that had already written some fields would show in the dump.
        LevelText previous(5, 4);
        previous.items[0] = "blue";
        ASSERT_TRUE(w.Load(previous.Build()));
        const json before = LevelDump(w);

        // The edits reach properties and tiles by name, so they need the form that keeps these as
        // objects and not as lists.
        json doc = LevelText(3, 3).Document(false);
        c.edit(doc);
        EXPECT_FALSE(w.Load(doc.dump())) << c.name;
        EXPECT_EQ(LevelDump(w), before) << c.name;
        const std::string expected = "Can not load level data: inline level: ";
        // rfind with position 0 can match only at the very start, which makes this a test for a
        // prefix. A level given as text has no file name, so the message calls it an inline level.
        EXPECT_EQ(w.Loader().loadFailure.rfind(expected, 0), 0u) << w.Loader().loadFailure;
        EXPECT_NE(w.Loader().loadFailure.find(c.fault), std::string::npos)
            << c.name << ": " << w.Loader().loadFailure;
        // The text kept in loadFailure must also be what the log shows.
        EXPECT_TRUE(w.engine.log.Contains(w.Loader().loadFailure)) << c.name;
    }
}

TEST(LevelLoader, RefusesTextThatIsNotAJsonObject)
{
    const std::pair<const char*, const char*> cases[] = {
        {"{\"width\": 3,\n\"height\": }", "not valid JSON (line 2)"},
        {"", "not valid JSON"},
        {"[1, 2, 3]", "not a JSON object"},
    };
    for (auto [text, fault] : cases)
    {
        TestWorld w;
        EXPECT_FALSE(w.Load(text));
        EXPECT_NE(w.Loader().loadFailure.find(fault), std::string::npos) << w.Loader().loadFailure;
        // A world that has loaded nothing keeps its empty definition after the refusal.
        EXPECT_EQ(w.Loader().column, 0);
    }
    // The next good load clears the failure.
    TestWorld w;
    EXPECT_FALSE(w.Load("nope"));
    EXPECT_TRUE(w.Load(LevelText(3, 3).Build()));
    EXPECT_TRUE(w.Loader().loadFailure.empty());
}

// What is not a level file is refused by what it is, never read: a pipe would wait for ever and
// /dev/zero would never end. Each message names the file.
TEST(LevelLoader, RefusesWhatIsNotALevelFile)
{
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("plumvale-level-files-" + std::to_string(::getpid()));
    // Makes the test folder itself along with a directory that bears the name of a level file.
    std::filesystem::create_directories(dir / "folder.json");
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    // One byte more than the limit of 1048576. The temporary stream is closed at the end of the
    // statement, so the file has its full size before the loader looks at it.
    std::ofstream(dir / "huge.json") << std::string(LevelDefinition::kMaxFileBytes + 1, ' ');
    const std::pair<std::string, const char*> cases[] = {
        {(dir / "missing.json").string(), "no such level file"},
        {(dir / "folder.json").string(), "the level file cannot be read: not a regular file"},
        {(dir / "pipe.json").string(), "the level file cannot be read: not a regular file"},
        {"/dev/zero", "the level file cannot be read: not a regular file"},
        {(dir / "huge.json").string(), "the level file cannot be read: larger than 1048576 bytes"},
    };
    for (const auto& [path, fault] : cases)
    {
        TestWorld w;
        EXPECT_FALSE(w.Loader().LoadLevelFile(path));
        // The whole message is compared, which also shows that spaces in the huge file are
        // reported for their size and not as bad JSON.
        EXPECT_EQ(w.Loader().loadFailure, "Can not load level data: " + path + ": " + fault);
        EXPECT_TRUE(w.engine.log.Contains(w.Loader().loadFailure));
    }
    std::filesystem::remove_all(dir);
}

// A folder of level resources standing in for assets/, for the tests of where a level comes from.
class LevelResources : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The assets folder is set through static functions and outlasts a single test, so the old
        // value is kept here for TearDown to put back.
        saved = pv::Pictures::AssetsDir();
        dir = std::filesystem::temp_directory_path() / ("plumvale-levels-" + std::to_string(::getpid()));
        // An output stream does not create folders, so they must exist before the first Write.
        std::filesystem::create_directories(dir / "Levels" / "Classic");
        Write("Levels/999.json", 9);
        Write("Levels/7.json", 7);
        // The files C1 to C5 get the move budgets 101 to 105, a range apart from the 7 and 9 of
        // the numbered levels, so the moves of a loaded level tell which file it came from.
        for (int k = 1; k <= 5; ++k) Write("Levels/Classic/C" + std::to_string(k) + ".json", 100 + k);
        pv::Pictures::SetAssetsDir(dir.string());
    }
    void TearDown() override
    {
        // Without this, later tests in the same process would look for their assets in the folder
        // deleted on the next line.
        pv::Pictures::SetAssetsDir(saved);
        std::filesystem::remove_all(dir);
    }
    // Each file is told apart by its move budget.
    void Write(const std::string& name, int moves)
    {
        LevelText t(3, 3);
        t.properties["moves"] = moves;
        // The temporary stream writes out and closes the file at the end of the statement, so the
        // level can be loaded at once.
        std::ofstream(dir / name) << t.Build();
    }
    std::string saved;
    std::filesystem::path dir;
};

TEST_F(LevelResources, NumberedAndTryOutLevels)
{
    TestWorld w;
    w.Loader().level = 7;
    EXPECT_TRUE(w.Loader().LoadLevel(false));
    EXPECT_EQ(w.Loader().moves, 7);
    // With true the loader passes over the number 7 set above, picks 999 and stores it in level,
    // so a caller that wants its own level back must set the number again.
    EXPECT_TRUE(w.Loader().LoadLevel(true));
    EXPECT_EQ(w.Loader().level, 999);
    EXPECT_EQ(w.Loader().moves, 9);
    EXPECT_TRUE(w.engine.log.Contains("Levels/999 level 0"));

    // A level without a file: the log says so, the definition stays.
    w.Loader().level = 12;
    // The budget checked below is still the 9 of level 999, the last load that succeeded.
    EXPECT_FALSE(w.Loader().LoadLevel(false));
    EXPECT_TRUE(w.engine.log.Contains("Can not load level data: Levels/12"));
    EXPECT_EQ(w.Loader().moves, 9);
}

TEST_F(LevelResources, ClassicLevelsAreDrawnOrReplayed)
{
    TestWorld w;
    // With this setting at 1, LoadLevel ignores the level number and draws from Levels/Classic,
    // storing the number drawn under CLASSIC_LEVS_RE.
    w.engine.settings.SetInt(LevelLoader::MODES, 1);
    EXPECT_TRUE(w.Loader().LoadLevel(false));
    const int drawn = w.engine.settings.GetInt(LevelLoader::CLASSIC_LEVS_RE);
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, LevelLoader::CLASSIC_LEV);
    // Ties the stored number to the file really read: a draw of 4 must give the 104 moves of C4.
    EXPECT_EQ(w.Loader().moves, 100 + drawn);

    // Replay: the level drawn last comes again and nothing new is stored.
    w.engine.settings.SetInt(LevelLoader::CLASSIC_REPLAY, 1);
    w.engine.settings.SetInt(LevelLoader::CLASSIC_LEVS_RE, 3);
    // A fresh draw could also hit 3 by luck, so one load would prove little; five in a row hardly
    // could.
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_TRUE(w.Loader().LoadLevel(false));
        EXPECT_EQ(w.Loader().moves, 103);
        EXPECT_EQ(w.engine.settings.GetInt(LevelLoader::CLASSIC_LEVS_RE), 3);
    }

    // Every classic level turns up when drawing.
    w.engine.settings.SetInt(LevelLoader::CLASSIC_REPLAY, 0);
    std::set<int> seen;
    // If the five levels are equally likely, the chance that one is still missing after 100 draws
    // is about 5 * 0.8^100, roughly one in a billion. The exact set also shows that no number
    // outside 1 to 5 is drawn.
    for (int k = 0; k < 100; ++k)
    {
        w.Loader().LoadLevel(false);
        seen.insert(w.Loader().moves);
    }
    EXPECT_EQ(seen, (std::set<int>{101, 102, 103, 104, 105}));
}

TEST(LevelLoader, WeightedDrawsFollowTheWeights)
{
    // The fixed seed makes the draws the same on each run, so the tolerances below cannot pass one
    // time and fail the next.
    TestWorld w(42);
    LevelText t(3, 3);
    t.properties["cookies"] = "1,0,1,0,0,1";
    t.properties["cookies_weight"] = "5,9,1,0,0,2";
    t.properties["gingerbread"] = "0,1,0,0,1,0";
    t.properties["gingerbread_weight"] = "9,3,0,0,1,0";
    ASSERT_TRUE(w.Load(t.Build()));
    const int draws = 40000;
    std::map<int, int> colors;
    std::map<ITEM_TYPE, int> gingerbread;
    for (int k = 0; k < draws; ++k)
    {
        ++colors[w.Loader().RandomColor()];
        ++gingerbread[w.Loader().RandomGingerbread()];
    }
    // Checked before the map is indexed, because operator[] adds an entry for a missing key. Three
    // entries mean that the colours switched off were not drawn, not even colour 2 with its weight
    // of 9.
    EXPECT_EQ(colors.size(), 3u);
    // The weights in use are 5, 1 and 2, which add up to 8, so colour 1 is due 5 draws in 8. With
    // 40000 draws the standard deviation of this share is about 0.0024, so 0.01 allows some four
    // of them.
    EXPECT_NEAR(colors[1] / double(draws), 5.0 / 8, 0.01);
    EXPECT_NEAR(colors[3] / double(draws), 1.0 / 8, 0.01);
    EXPECT_NEAR(colors[6] / double(draws), 2.0 / 8, 0.01);
    EXPECT_EQ(gingerbread.size(), 2u);
    // Flags 2 and 5 are on with the weights 3 and 1, hence 3 in 4 and 1 in 4. The 9 in front
    // belongs to a flag that is off.
    EXPECT_NEAR(gingerbread[ITEM_TYPE::GINGERBREAD_2] / double(draws), 3.0 / 4, 0.01);
    EXPECT_NEAR(gingerbread[ITEM_TYPE::GINGERBREAD_5] / double(draws), 1.0 / 4, 0.01);
}

TEST(LevelLoader, TheSameSeedGivesTheSameDraws)
{
    // Builds a new world for each call, so the two runs with seed 7 share no generator state.
    auto draws = [](uint64_t seed)
    {
        TestWorld w(seed);
        EXPECT_TRUE(w.Load(LevelText(3, 3).Build()));
        std::vector<ITEM_TYPE> drawn;
        // Fifty draws, so that two different seeds are most unlikely to give the same list by
        // chance, which the last check of this test relies on.
        for (int k = 0; k < 50; ++k) drawn.push_back(w.Loader().RandomCookie());
        return drawn;
    };
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
}

TEST(LevelLoader, DrawsNothingWithoutALevel)
{
    TestWorld w;
    // No level means no colours to choose from. The draws answer with NONE, or with 0 for a
    // colour, which cannot be mistaken for a real one because colours count from 1.
    EXPECT_EQ(w.Loader().RandomCookie(), ITEM_TYPE::NONE);
    EXPECT_EQ(w.Loader().RandomColor(), 0);
    EXPECT_EQ(w.Loader().RandomGingerbread(), ITEM_TYPE::NONE);
}
