// Bot.h: `plumvale bot`, a player that plays levels headless through the game itself. Each run
// is the run `plumvale sim --level N --seed S` makes, with the bot's swaps made as `--move`s are
// (app/HeadlessMoves.h: a press on the piece, a drag, a release), each chosen by BotPolicy as
// soon as the board waits for the player; so a run's swaps, given to the sim with its seed, play
// the same game again. Runs are independent: they are shared among worker processes, one a core
// unless told, each of which builds a fresh engine and game for every run (the game's single
// instances are process-wide, so runs in one process follow each other). The summary of a
// level's runs is one JSON object: win rate, stars, moves left at a win, score and what was left
// of each target on a loss. Look next: BotPolicy.h, LevelCheck.h (the validator and the report,
// which use the bot).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/BotPolicy.h"
#include "platform/Engine.h"

namespace plumvale
{

// A level the bot plays: a numbered level of the game, or a level file.
struct BotLevel
{
    std::optional<int> number;
    std::string file;
    // "level 12" or the file's path, for messages.
    std::string Name() const;
};

// The boosters the bot's player holds: in-play boosters it uses when the greedy policy finds
// them worth it (BotPolicy::UseBooster), begin boosters chosen for the level.
struct BotHelp
{
    std::map<BOOSTER_TYPE, int> stock;
    bool Any() const { return !stock.empty(); }
    bool Holds(BOOSTER_TYPE type) const { return stock.count(type) && stock.at(type) > 0; }
};

// A fresh game of the level on virtual time, as `plumvale sim` starts it with the seed: the
// engine with the play scene entered; with help, the player holds those boosters and the begin
// boosters among them are chosen. The game's single instances are process-wide: one at a time.
class LevelGame
{
  public:
    LevelGame(const BotLevel& level, uint64_t seed, const BotHelp& help = {});
    pv::Engine engine;
    std::string failure; // the loader's message when the level cannot be played
};

struct BotRun
{
    uint64_t seed = 0;
    bool won = false;
    bool stuck = false; // no swap the board takes, and no reshuffle came; or the run never ended
    int star = 0;
    int score = 0;
    int movesLeft = 0; // when the targets were met, before the bonus phase spends them
    int movesMade = 0; // swaps the board took
    int left[4] = {};  // target counters at the end
    int boostersUsed = 0;
    // The sim's inputs that play the run again, in order: "--move", "12:RIGHT", "--booster",
    // "row:40", ... (with boosters the sim needs a player who holds them: --data-dir).
    std::vector<std::string> inputs;
};

// Plays one run of the level with the engine seeded by seed; failure is set when the level
// cannot be played (the loader's message).
BotRun PlayBotRun(const BotLevel& level, uint64_t seed, BotPolicy::Kind policy, const BotHelp& help,
                  std::string& failure);

struct BotTask
{
    size_t level; // index into the levels
    uint64_t seed;
};

// Plays the tasks on up to jobs worker processes (every core when jobs is 0), showing a progress
// bar on err while it is a terminal; the results come back in the order of the tasks. Empty,
// with failure set, when a level cannot be played or a worker dies.
std::vector<BotRun> PlayBotRuns(const std::vector<BotLevel>& levels, const std::vector<BotTask>& tasks,
                                BotPolicy::Kind policy, const BotHelp& help, int jobs, std::ostream& err,
                                std::string& failure);

// The summary of a level's runs; with moves, every run's seed and inputs too.
nlohmann::json SummariseBotRuns(const BotLevel& level, const std::vector<BotRun>& runs, bool moves);

// The cores of this machine.
int CoreCount();

struct Options;
// The boosters the command line gives the bot's player (--booster, --begin).
BotHelp HelpOf(const Options& options);
// `plumvale bot`: plays the chosen level's runs and prints their summary.
int RunBot(const Options& options, std::ostream& out, std::ostream& err);

} // namespace plumvale
