// Prefabs.h: the resource of each piece, tile and layer type, the drawing layers, and the
// templates of the board's objects (cells, tiles, border pieces, waffles, pieces, masks, cages,
// collection boxes). Each template is a sprite of the picture at its resource path (an SVG under
// assets/) at its size and drawing layer, carrying the component of what it is.
// Look next: Board.cpp builds the board from these.
#pragma once

#include <string>
#include <vector>

#include "vocabulary/Enums.h"

// Drawing layers, back to front.
namespace DrawingLayer
{
inline const std::string Background = "Background";
inline const std::string Tiles = "Tiles";
inline const std::string Borders = "Borders";
inline const std::string Waffles = "Waffles";
inline const std::string Boxes = "Boxes";
inline const std::string Pieces = "Pieces";
inline const std::string Cages = "Cages";
inline const std::string Effects = "Effects";
inline const std::string Flying = "Flying"; // collected pieces on their way to the target panel
} // namespace DrawingLayer

// The resource of a concrete piece type; empty for NONE, the random placeholders and values
// outside the enumeration.
std::string ItemPrefab(ITEM_TYPE type);
// The colour a piece of the type carries: 1 to 6, a collectible's number, or 0.
int ItemColor(ITEM_TYPE type);
std::string TilePrefab(TILE_TYPE type);
// Empty for NONE.
std::string WafflePrefab(WAFFLE_TYPE type);
// The names a border piece of a side can have ("top_left_bevel_right_corner", ...).
std::vector<std::string> BorderPieceNames(const std::string& side);

// Sets the drawing layers and registers the board's templates (once per run).
void RegisterBoardPrefabs();
