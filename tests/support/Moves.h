// Moves.h: playing the board as a player would, for the soak and the benchmarks: the swaps the
// board would take (the bot's LegalSwaps, by Board::TakesSwap: a line or a combination of two
// special pieces), a drag
// through the pointer, and stepping until the board is still or has settled. Needs no test
// framework.
#pragma once

#include <string>
#include <vector>

#include "app/BotPolicy.h" // PlayerSwap and LegalSwaps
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
// Steps until the board has settled (Board::Settled) or the frames run out; returns the frames
// stepped. A frame on which the input gate is open on a board that has not settled is a fault:
// the first is described in fault.
int StepUntilSettled(pv::Engine& engine, const Board& board, int maxFrames, std::string* fault = nullptr);
