// CommandLine.h: the plumvale command line.
//
//   plumvale                       the game in a window, from the start screen
//   plumvale play N                the game in a window, straight into numbered level N
//   plumvale sim [options]         headless, on virtual time; prints one JSON document
//   plumvale shot [options]        renders offscreen and writes a PNG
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
    bool network = false; // --network: HTTP over the network, each answer awaited before the next frame
};

// Parses argv; on bad usage returns nothing and sets error to the one-line message.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

// Runs the command line; returns the exit status.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string UsageText();

// The options of the running command (the play scene reads the chosen level from them).
const Options& CurrentOptions();

} // namespace plumvale
