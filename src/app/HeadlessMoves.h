// HeadlessMoves.h: the player swaps of `sim --move ORDER:DIR` and `shot --move`. Each move is made
// through the same pointer path as a player's finger: a press on the piece of the cell, a drag
// of half a cell towards the neighbour over four frames, a release. A move is made as soon as the
// board is still and waits for the player, so a script ends the same at any frame rate; its
// outcome (swapped, moved back, or why the board refused it) goes into the run's output.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "app/CommandLine.h"

class Board;

namespace plumvale
{

class HeadlessMoves
{
  public:
    explicit HeadlessMoves(std::vector<Move> moves);

    // A move naming a cell outside the loaded level's board; empty when all are inside.
    std::string CheckCells() const;
    // Feeds the pointer before a frame and watches the board after it (the play scene's board, or
    // null while there is none).
    void BeforeFrame(Board* board);
    void AfterFrame(Board* board);
    // The moves made so far, each with the board still again after it.
    size_t Made() const { return current; }
    // One entry per move: {"order", "direction", "outcome"}.
    nlohmann::json Report() const;

  private:
    enum class Phase
    {
        Waiting,  // for the board to take the next move
        Dragging, // the press and drag frames
        Watching, // for the board to be still again
    };
    std::vector<Move> moves;
    std::vector<std::string> outcomes;
    size_t current = 0;
    Phase phase = Phase::Waiting;
    int dragFrame = 0;
    std::string refusal; // why the board would refuse the current move, empty when it takes it
    int movesBefore = 0;
    bool swapStarted = false;
};

} // namespace plumvale
