// CommandLine.h: the plumvale command line.
//
//   plumvale                       the game in a window, from the start screen
//   plumvale play N                the game in a window, straight into numbered level N
//   plumvale sim [options]         headless, on virtual time; prints one JSON document
//   plumvale shot [options]        renders offscreen and writes a PNG
//   plumvale bot [options]         plays a level many times headless and prints a summary
//   plumvale replay FILE           plays a recorded game again, headless or in the window
//   plumvale check-levels [PATH]   checks level files, the bot's win rate among them
//
// Bad usage: one line on standard error, exit status 2. Other errors: exit status 1.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace plumvale
{

struct Move
{
    int order = 0;
    std::string direction; // a SWAP_DIRECTION name
};

// One input of a headless run, in the order the command line gives them (app/HeadlessInput.h).
struct InputStep
{
    enum class Kind
    {
        Move,         // --move ORDER:DIR: Options::moves[move]
        Press,        // --press NAME
        Tap,          // --tap X,Y
        Booster,      // --booster NAME:ORDER[:ORDER]: name, cells
        Wait,         // --wait SECONDS
        Clock,        // --clock ISO-8601
        AdvanceClock, // --advance-clock SECONDS
    } kind = Kind::Move;
    std::string option; // as written, for messages: "--press CoinButton"
    size_t move = 0;
    std::string name;
    std::vector<int> cells; // cell indexes
    float x = 0, y = 0; // reference units, from the top-left corner, y down
    double seconds = 0;
    pv::DateTime clock;
};

struct Options
{
    enum class Mode
    {
        Window,
        Play,
        Sim,
        Shot,
        Bot,
        Replay,
        CheckLevels,
        Help,
        Version,
    } mode = Mode::Window;
    uint64_t seed = 1;
    std::optional<std::string> dataDir;
    std::optional<int> frames;
    int fps = 60;
    std::optional<std::string> scene;
    std::optional<int> level;
    std::optional<std::string> levelFile;
    std::vector<Move> moves;
    std::vector<InputStep> inputs; // every input in order, the moves among them
    std::vector<std::string> dumps;
    std::optional<std::string> out;
    std::optional<std::string> record; // --record FILE: the play is written to a recording (Replay.h)
    std::string replayFile;            // replay FILE
    bool replayWindow = false;         // replay --window
    std::vector<std::string> paths; // check-levels: the files and folders to check
    double minWinRate = 0.1;        // check-levels: the share of the bot's runs a level must win
    // The bot's runs (app/Bot.h).
    struct Bot
    {
        int runs = 100;
        std::string policy = "greedy";
        int jobs = 0; // every core
        bool moves = false; // list every run's seed and swaps
        int firstLevel = 0, lastLevel = 0; // --levels A-B: every numbered level of the range
        // --booster NAME[:N] (the player holds N of an in-play booster) and --begin NAME (a begin
        // booster chosen for the level): names and stocks.
        std::vector<std::pair<std::string, int>> boosters;
        std::optional<std::string> report; // --report DIR: the difficulty report of the range
    } bot;
    bool network = false; // --network: HTTP over the network, each answer awaited before the next frame
};

// Parses argv; on bad usage returns nothing and sets error to the one-line message.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

// Runs the command line; returns the exit status.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string UsageText();

// The options of the running command (the play scene reads the chosen level from them).
const Options& CurrentOptions();
// The bot runs each of its games as the sim would run it, with these options.
void SetCurrentOptions(const Options& options);

} // namespace plumvale
