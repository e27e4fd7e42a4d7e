// LevelText.h: level documents for tests, written from a few lines instead of a whole file.
// Tiles are rows of letters (L light, D dark, . hole, _ pass-through); pieces default to
// random_item on every cell and are set by cell index with their tile base names; waffles and
// cages likewise. The properties start as a small valid level and can be replaced or removed.
//
//   LevelText t(3, 2);
//   t.tiles = {"LDL", "D.D"};
//   t.items[0] = "blue";
//   loader.LoadLevelText(t.Build(), "test");
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct LevelText
{
    LevelText(int width, int height);

    int width, height;
    std::vector<std::string> tiles;     // one string per row; empty: a full checker board
    std::map<int, std::string> items;   // cell index to base name ("" for none); others random_item
    std::map<int, std::string> waffles; // cell index to waffle_1 .. waffle_3
    std::vector<int> cages;             // cells with cage_1
    nlohmann::json properties;          // set, replace or erase entries before Build

    // The document in the form our level files use (tiles and properties as objects).
    std::string Build() const;
    // The same level as the Tiled map editor saves it (tiles and properties as lists).
    std::string BuildTiledForm() const;
    nlohmann::json Document(bool tiledForm) const;

    // Every base name of the tileset, in id order (id 0 first); a global id is its index + 1.
    static const std::vector<std::string>& TileNames();
    static int GlobalId(const std::string& baseName);
};
