// LevelCheck.h: `plumvale check-levels [PATH...]`, the level validator. It holds every level file to what the
// game makes of it: the loader's own verdict (a file it refuses is reported with its message, nothing is read
// twice); the keys the Tiled map editor needs to open the file; every tile id known to the layer it is in; no
// line of three among the pieces of the board the game builds at the start; targets the level can reach with
// its colours and what its board holds; and a bot (Bot.h) that wins the level within its moves in at least a
// stated share of its runs. Look next: Bot.h.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace plumvale
{

struct Options;

// What is wrong with a level file, besides whether the bot can win it; empty when nothing is.
std::vector<std::string> LevelFileProblems(const std::string& path);

// The level files under a folder (or the file itself), numbered levels in their order first.
std::vector<std::string> LevelFilesIn(const std::string& path);

int RunCheckLevels(const Options& options, std::ostream& out, std::ostream& err);

} // namespace plumvale
