// Moves.h: playing the board as a player would, for the soak and the benchmarks: the swaps the
// board would take (they make a line or are a combination of two special pieces), a drag through
// the pointer, and stepping until the board is still. Needs no test framework.
#pragma once

#include <vector>

#include "app/BotPolicy.h" // PlayerSwap and LegalSwaps: the bot's own view of the swaps a board takes
#include "vocabulary/Enums.h"

class Board;
namespace pv
{
class Engine;
}

// Presses on the piece of cell (i, j), drags half a cell towards the neighbour over four frames
// and releases: six frames.
void DragThroughPointer(pv::Engine& engine, const Board& board, int i, int j, SWAP_DIRECTION direction);
// Steps until the board is still or the frames run out; returns the frames stepped.
int StepUntilStill(pv::Engine& engine, const Board& board, int maxFrames);
