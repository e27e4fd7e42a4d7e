// LevelText.cpp: writing test level documents.
#include "support/LevelText.h"

#include <algorithm>

#include "vocabulary/Enums.h"

using nlohmann::json;

// A name's position is its id, so inserting or reordering names shifts the ids of all that follow.
// The list is built on the first call and shared afterwards.
const std::vector<std::string>& LevelText::TileNames()
{
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> n = {
            "none_tile", "pass_through_tile", "light_tile", "dark_tile",   "waffle_1",
            "waffle_2",  "waffle_3",          "cage_1",     "random_item", "rainbow"};
        // Each colour takes five ids in a row after the ten names above: colour 1's plain piece
        // has index 10, colour 2's index 15 and so global id 16.
        for (int c = 1; c <= 6; ++c)
            for (const char* end : {"", "_column_breaker", "_row_breaker", "_bomb_breaker", "_x_breaker"})
                n.push_back(std::string(ColorWord(c)) + end);
        n.push_back("marshmallow");
        n.push_back("generic_gingerbread");
        for (int c = 1; c <= 6; ++c) n.push_back(std::string(ColorWord(c)) + "_gingerbread");
        for (int k = 1; k <= 6; ++k) n.push_back("chocolate_" + std::to_string(k));
        n.push_back("generic_rock_candy");
        for (int c = 1; c <= 6; ++c) n.push_back(std::string(ColorWord(c)) + "_rock_candy");
        for (int k = 1; k <= 20; ++k) n.push_back("collectible_" + std::to_string(k));
        return n;
    }();
    return names;
}

int LevelText::GlobalId(const std::string& baseName)
{
    const auto& names = TileNames();
    auto it = std::find(names.begin(), names.end(), baseName);
    // The added 1 matches the tileset's firstgid and leaves 0 free for an empty cell: light_tile,
    // at index 2, gives 3. An unknown name gives -1, which Document writes into the layer as it
    // is.
    return it == names.end() ? -1 : static_cast<int>(it - names.begin()) + 1;
}

LevelText::LevelText(int width_, int height_) : width(width_), height(height_)
{
    // Every value starts as text, even the numbers, so the Tiled form lists them all as strings
    // unless a test sets a real number.
    properties = {{"cookies", "1,1,1,1,1,1"},
                  {"cookies_weight", "1,1,1,1,1,1"},
                  {"moves", "20"},
                  {"target_1", "1,1000"},
                  {"target_2", ""},
                  {"target_3", ""},
                  {"target_4", ""},
                  {"score_1_star", "1000"},
                  {"score_2_star", "2000"},
                  {"score_3_star", "3000"},
                  {"cake", "1"},
                  {"target_text", "Score 1000 points"}};
}

// Both forms share the same four layers; only the tileset's tile list and the properties change
// shape with tiledForm.
json LevelText::Document(bool tiledForm) const
{
    const int cells = width * height;
    json tileData = json::array(), waffleData = json::array(), itemData = json::array(),
         cageData = json::array();
    for (int k = 0; k < cells; ++k)
    {
        // Cells are numbered row by row: with width 3, cell 5 is row 1, column 2. Entries of
        // items, waffles or cages outside the grid are never looked up.
        const int i = k / width, j = k % width;
        char letter = (i + j) % 2 == 0 ? 'L' : 'D';
        // The checker letter stays where tiles has no row or the row is too short, so a test may
        // write only part of the board.
        if (i < static_cast<int>(tiles.size()) && j < static_cast<int>(tiles[i].size())) letter = tiles[i][j];
        // A letter other than L, D or _ makes a hole, which is written as none_tile's id 1 and not
        // as 0.
        const char* tile = letter == 'L'   ? "light_tile"
                           : letter == 'D' ? "dark_tile"
                           : letter == '_' ? "pass_through_tile"
                                           : "none_tile";
        tileData.push_back(GlobalId(tile));
        auto w = waffles.find(k);
        // In a layer's data 0 means no tile.
        waffleData.push_back(w == waffles.end() ? 0 : GlobalId(w->second));
        auto it = items.find(k);
        // An entry with an empty name differs from no entry: the first writes 0, the second a
        // random_item.
        if (it != items.end() && it->second.empty()) itemData.push_back(0); // a cell without a piece
        else itemData.push_back(GlobalId(it == items.end() ? "random_item" : it->second));
        cageData.push_back(std::find(cages.begin(), cages.end(), k) != cages.end() ? GlobalId("cage_1") : 0);
    }
    auto layer = [&](int id, const char* name, json data)
    {
        return json{
            {"data", std::move(data)}, {"height", height}, {"id", id},       {"name", name}, {"opacity", 1},
            {"type", "tilelayer"},     {"visible", true},  {"width", width}, {"x", 0},       {"y", 0}};
    };
    // firstgid has to agree with the 1 that GlobalId adds, or every cell would name the wrong
    // tile.
    json tileset = {{"firstgid", 1},
                    {"name", "plumvale"},
                    {"tilewidth", 64},
                    {"tileheight", 64},
                    {"tilecount", TileNames().size()}};
    json tileList = tiledForm ? json::array() : json::object();
    // These ids are local to the tileset and start at 0, one below the global ids in the layers.
    // The list form holds the id as a field, the object form as a text key.
    for (size_t id = 0; id < TileNames().size(); ++id)
    {
        const std::string image = "tiles/" + TileNames()[id] + ".png";
        if (tiledForm)
            tileList.push_back({{"id", id}, {"image", image}, {"imagewidth", 64}, {"imageheight", 64}});
        else
            tileList[std::to_string(id)] = {{"image", image}};
    }
    tileset["tiles"] = std::move(tileList);
    json props = properties;
    if (tiledForm)
    {
        // Each key and value pair becomes an entry with a name, a type and a value; whatever is
        // not a number is typed as a string.
        props = json::array();
        for (auto it = properties.begin(); it != properties.end(); ++it)
            props.push_back(
                {{"name", it.key()}, {"type", it->is_number() ? "int" : "string"}, {"value", it.value()}});
    }
    // The layers take ids 1 to 4, so nextlayerid is 5; a fifth layer would have to raise it.
    return {{"type", "map"},
            {"version", "1.8"},
            {"orientation", "orthogonal"},
            {"renderorder", "right-down"},
            {"infinite", false},
            {"tilewidth", 64},
            {"tileheight", 64},
            {"width", width},
            {"height", height},
            {"nextlayerid", 5},
            {"nextobjectid", 1},
            {"tilesets", json::array({tileset})},
            {"layers", json::array({layer(1, "tile_layer", tileData), layer(2, "waffle_layer", waffleData),
                                    layer(3, "item_layer", itemData), layer(4, "cage_layer", cageData)})},
            {"properties", props}};
}

std::string LevelText::Build() const
{
    return Document(false).dump();
}
std::string LevelText::BuildTiledForm() const
{
    return Document(true).dump();
}
