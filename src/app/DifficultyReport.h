// DifficultyReport.h: `plumvale bot --report DIR --levels A-B`: the bot plays every numbered
// level of the range and the report shows the curve a designer tunes: a picture (DIR/difficulty.png)
// of the win rate and the mean moves left at a win, level by level, over a strip that marks the
// mechanics of each level (its first showing of one filled in darker), and a Markdown table
// (DIR/difficulty.md) of the same figures with each level's size, colours, moves and targets.
// The picture is drawn by SDL on an offscreen surface, in the game's font.
// Look next: Bot.h.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "vocabulary/Enums.h"

struct LevelDefinition;

namespace plumvale
{

struct Options;

// What a level shows, in the report's rows: "shape", "waffle", "cage", "marshmallow",
// "chocolate", "rock candy", "gingerbread", "collectible", "special targets", "booster".
struct Mechanic
{
    std::string row;
    std::string label; // the variant: "3" for a three-layer waffle, "row" for the row booster
    std::string mark;  // the variant in the picture's strip, two letters at most: "3", "Ro"
};
// beginLevels: the levels from which the level popup offers the three begin boosters (tuning).
std::vector<Mechanic> LevelMechanics(const LevelDefinition& level, int number, const int (&beginLevels)[3]);

// A target type in a word of the table ("cookies", "waffle", "stripes", ...).
const char* TargetWord(TARGET_TYPE type);

// The rows of the strip, top to bottom.
const std::vector<std::string>& MechanicRows();

int RunBotReport(const Options& options, std::ostream& out, std::ostream& err);

} // namespace plumvale
