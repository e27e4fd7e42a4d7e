// HeadlessBooster.h: the boosters of `sim --booster NAME:ORDER[:ORDER]` and `shot --booster`, used
// as a player's finger would: once the board is still and waits for the player, a press on the
// booster's button on the bar (its click arms the booster 0.1 s later), then a tap on the piece of
// each cell named, one after the other as the board takes them, then a wait until the board is
// still again. A booster whose button this level does not show, or whose stock is empty, stops
// the run. What became of each use goes into the run's output. Look next: HeadlessInput.h, which
// runs the steps in order, and play/Booster.h.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "vocabulary/Enums.h"

class Board;

namespace pv
{
class Engine;
}

namespace plumvale
{

class HeadlessBooster
{
  public:
    // The booster of a --booster name (single, row, column, rainbow, oven); NONE for others.
    static BOOSTER_TYPE TypeNamed(const std::string& name);
    // The --booster name of an in-play booster; empty for other types.
    static std::string NameOf(BOOSTER_TYPE type);
    // How many cells the booster takes: two for the oven, one for the others.
    static size_t CellsOf(BOOSTER_TYPE type);
    // A booster step naming a cell outside the loaded level's board; empty when all are inside.
    static std::string CheckCells(const std::vector<InputStep>& steps);

    // Starts a step.
    void Begin(const InputStep& step);
    // Feeds the pointer before a frame; watches the board after it and says when the step is done.
    void BeforeFrame(pv::Engine& engine, Board* board);
    bool AfterFrame(pv::Engine& engine, Board* board);
    // Why the step cannot be made; empty while it can.
    const std::string& Failure() const { return failure; }
    // One entry per step made: {"booster", "cells", "outcome"}, the outcome "used" when the
    // booster was spent, "armed" when the board did not take the piece and the booster waits.
    nlohmann::json Report() const;

  private:
    enum class Phase
    {
        Waiting,  // for the board to wait for the player
        Arming,   // the button is pressed; for its click
        Tapping,  // the taps on the cells
        Watching, // for the board to be still again
    };
    InputStep step;
    BOOSTER_TYPE type = BOOSTER_TYPE::NONE;
    Phase phase = Phase::Waiting;
    size_t taps = 0;           // cells tapped so far
    uint64_t releaseFrame = 0; // the frame whose input holds the last release
    double pressTime = 0;
    double blockedSince = -1; // when the board was still but the button out of reach, or -1
    int stockBefore = 0;
    std::string failure;
    std::vector<std::pair<InputStep, std::string>> outcomes;
};

} // namespace plumvale
