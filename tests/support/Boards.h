// Boards.h: small fixed boards for the match engine's tests, written as rows of tokens, and the
// player's drag through the pointer.
//
//   Board& b = BuildGrid(w, {"b b r",
//                            "g r g",
//                            "r y o"});
//   Drag(w, 1, 1, SWAP_DIRECTION::TOP);
//
// Tokens: b g o p r y plain pieces (blue green orange purple red yellow); a colour followed by
// | (column breaker), - (row breaker), * (bomb breaker) or x (X breaker); @ rainbow; m
// marshmallow; c1..c6 chocolate; k+colour rock candy (kr); G+colour gingerbread (Gb); $1..$20
// collectibles; ? a random piece; 0 a playable cell without a piece; . a hole; _ a pass-through
// cell. A trailing # puts a cage on the cell (b#).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/LevelText.h"
#include "vocabulary/Enums.h"

class Board;
class Item;
class TestWorld;

// The level of the rows; colours are the level's colour flags ("1,1,1,1,1,1").
LevelText GridText(const std::vector<std::string>& rows, const std::string& colours = "1,1,1,1,1,1");
// A level won by its one move: swapping cell 5, (1, 2), up lines three blue pieces along the top
// row, the level's one target (three blue pieces).
LevelText WonByOneMove();
// Loads the rows and builds the board (failing the test when the level is refused).
Board& BuildGrid(TestWorld& w, const std::vector<std::string>& rows,
                 const std::string& colours = "1,1,1,1,1,1");
// Lines by chance: every plain piece takes one of the first colours colours at random, then
// clearing pieces drawn at random are marked as being cleared.
void Scramble(Board& board, int colours, int clearing);
// The board as rows of one token per cell, as cellToken(i, j) writes them, space-separated.
std::vector<std::string> MapCells(const Board& board,
                                  const std::function<std::string(int i, int j)>& cellToken);
// The board as tokens, the same shape (cages and empty cells as written; "." for holes).
std::vector<std::string> GridOf(const Board& board);
// The token of a type ("b|", "@", "c2", ...).
std::string TokenOf(ITEM_TYPE type);

Item* PieceAt(const Board& board, int i, int j);

// Presses on the piece of cell (i, j), drags half a cell towards the neighbour over four frames
// and releases, one frame each.
void Drag(TestWorld& w, int i, int j, SWAP_DIRECTION direction);
// Steps until the board is still (or the frames run out); returns the frames stepped.
int RunUntilStill(TestWorld& w, int maxFrames = 3600);

// Every piece seen clearing, once each, with the cascade pass it was first seen in: the board is
// looked at every frame, and a clearing lasts several frames, so none is missed.
struct ClearSeen
{
    int i, j, pass;
    ITEM_TYPE type;
};
std::vector<ClearSeen>& WatchClearings(TestWorld& w);
