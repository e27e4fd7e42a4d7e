// LevelDefinition.h: what a level file says, read into plain fields: the board size, the four
// cell layers, the colours new pieces may take and their weights, the move budget, the four
// targets, the star scores and the rules for gingerbread, collectibles and marshmallows.
// LevelLoader (LevelLoader.h) holds the live definition and reads files into it; LevelReader.cpp
// reads one document into a fresh definition.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "vocabulary/Enums.h"

struct LevelDefinition
{
    // What a level may hold and still be played; a file beyond these is refused.
    static constexpr int kMaxSide = 32;              // columns and rows
    static constexpr int kMinColors = 3;             // colours drawn with a positive weight
    static constexpr int kMaxWeight = 1000;          // a colour's or a gingerbread's weight
    static constexpr size_t kMaxFileBytes = 1 << 20; // a 32 x 32 level as Tiled saves it: about 35 KB

    int column = 0; // W
    int row = 0;    // H
    int moves = 0;
    std::vector<TILE_TYPE> tileLayerData; // W x H, row-major from the top-left cell
    std::vector<WAFFLE_TYPE> waffleLayerData;
    std::vector<ITEM_TYPE> itemLayerData;
    std::vector<CAGE_TYPE> cageLayerData;
    // Local tile id (as text) to its picture's base name. All levels share one numbering, so the
    // table outlives a load: an id keeps the name it was first seen with.
    std::map<std::string, std::string> names;
    std::vector<ITEM_TYPE> usingCookies; // plain pieces of the level's colours, in colour order
    std::vector<int> usingColors;        // the same colours as numbers 1 to 6
    std::vector<int> cookieWeight;       // weight of the usingCookies entry at the same position
    std::vector<ITEM_TYPE> usingGingerbreads;
    std::vector<int> gingerbreadWeight;
    std::vector<int> gingerbreadMarkers; // columns where gingerbread may appear
    int maxGingerbread = 0;
    TARGET_TYPE target1Type = TARGET_TYPE::NONE, target2Type = TARGET_TYPE::NONE;
    TARGET_TYPE target3Type = TARGET_TYPE::NONE, target4Type = TARGET_TYPE::NONE;
    int target1Amount = 0, target2Amount = 0, target3Amount = 0, target4Amount = 0;
    int target1Color = 0, target2Color = 0, target3Color = 0, target4Color = 0;
    int score1Star = 0, score2Star = 0, score3Star = 0;
    std::string targetText;
    std::vector<int> collectibleCollectColumnMarkers;
    std::vector<int> collectibleCollectNodeMarkers;
    std::vector<int> collectibleGenerateMarkers;
    int collectibleMaxOnBoard = 0;
    int marshmallowMoreThanTarget = 0;
    int cake = 0;

    // Empties the lists and zeroes the targets and limits; the name table and the fields every
    // load overwrites (size, moves, stars, cake, text) stay.
    void Clear();

    // A global tile id of a layer to that layer's code through the name table; 0, an id the
    // table lacks, and a name the layer does not use all give NONE.
    TILE_TYPE DataToTileType(int key) const;
    WAFFLE_TYPE DataToWaffleType(int key) const;
    ITEM_TYPE DataToItemType(int key) const;
    CAGE_TYPE DataToCageType(int key) const;
    static TARGET_TYPE DataToTargetType(int data);

    // The base name of a global tile id, or null when the table does not hold it.
    const std::string* NameOf(int key) const;
    // One of the four target slots (1 to 4), as type, amount and colour.
    TARGET_TYPE TargetType(int slot) const;
    bool HasTarget(TARGET_TYPE type) const;
};

// Reads a level document into a fresh definition that starts from base (its name table and
// the fields a load overwrites). On a fault returns false and sets fault to a short text that
// says what is wrong ("\"moves\" is missing"); out is then half-filled and must not be used.
// A board over kMaxSide a side is refused before its layers are read.
bool ReadLevelDocument(const std::string& text, const LevelDefinition& base, LevelDefinition& out,
                       std::string& fault);
// Whether a level that was read can be played; false, with fault set, when it has no move, no
// three cells in a line that can hold pieces, fewer than kMinColors colours to draw, a weight
// outside 0 to kMaxWeight, or a target for a colour it does not use.
bool CheckPlayable(const LevelDefinition& level, std::string& fault);
// A cell that can hold a piece but whose item layer names none starts with a random piece, as a
// refill would give it: the board of a level starts without gaps.
void FillEmptyCells(LevelDefinition& level);
