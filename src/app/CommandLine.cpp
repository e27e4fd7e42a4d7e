// CommandLine.cpp: parsing, and the window, sim and shot runs.
#include "app/CommandLine.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/Bot.h"
#include "app/DifficultyReport.h"
#include "app/Dumps.h"
#include "app/Game.h"
#include "app/HeadlessBooster.h"
#include "app/HeadlessBooster.h"
#include "app/HeadlessInput.h"
#include "app/LevelCheck.h"
#include "app/Replay.h"
#include "app/PlayRun.h"
#include "platform/CurlHttp.h"
#include "platform/Engine.h"
#include "platform/Scenes.h"
#include "platform/SdlAudio.h"
#include "platform/SdlPlatform.h"
#include "platform/SdlRenderer.h"
#include "platform/Storage.h"
#include "progress/GameData.h"
#include "services/DesktopLinkOpener.h"
#include "services/Services.h"

namespace plumvale
{

// Turns the program's arguments into one Options value and runs the mode it names. RunCommandLine
// calls RunParsed, which has ParseCommandLine check the words, stores the result in gOptions for
// CurrentOptions to hand out, and then dispatches on the mode. Sim and shot share RunHeadless, a
// frame loop on virtual time fed by HeadlessInput, while the window modes share RunWindowFrames,
// which paces itself on real time. Engine, renderer and platform are locals of the run functions,
// and the engine borrows the others by raw pointer, so the order in which they are set and let go
// matters. The status is 2 for a command line that cannot be used or a move off the board, and 1
// for a run that failed.
static Options gOptions;
// The reference is to the one shared object, not to a snapshot: a caller that keeps it sees
// whatever SetCurrentOptions or a later parsed command line puts there.
const Options& CurrentOptions() { return gOptions; }
void SetCurrentOptions(const Options& options) { gOptions = options; }

// Written by hand, apart from the parser: the limits and defaults quoted here, such as the 3600
// seconds of --wait or the 50 runs of check-levels, are repeated in ParseCommandLine, so a change
// to one needs the other.
std::string UsageText()
{
    return "usage:\n"
           "  plumvale                 the game in a window, from the start screen\n"
           "  plumvale play N          the game in a window, straight into numbered level N\n"
           "  plumvale sim [options]   headless, on virtual time; prints one JSON document\n"
           "  plumvale shot [options]  renders offscreen and writes a PNG (540 x 960)\n"
           "  plumvale bot [options]   plays a level many times headless, as a player would, and prints\n"
           "                           a JSON summary of the runs\n"
           "  plumvale replay FILE     plays a recording again headless and prints what the recorded run\n"
           "                           printed; --window shows it in a window\n"
           "  plumvale check-levels [PATH...] [--runs K] [--min-win-rate R] [--jobs N]\n"
           "                           checks level files (default: every file under assets/Levels): the\n"
           "                           loader's verdict, the map editor's keys, tile ids, no line at the\n"
           "                           start, reachable targets, and the bot winning at least R of K runs\n"
           "                           (default 50 runs, 0.1)\n"
           "  plumvale --help | --version\n"
           "  --record FILE       (window, play and sim) writes the play to a recording for replay\n"
           "options of sim and shot:\n"
           "  --seed N            the random seed (default 1)\n"
           "  --data-dir DIR      folder of the game's files (sim and shot default: in memory only;\n"
           "                      the window: $XDG_DATA_HOME/plumvale)\n"
           "  --frames N          run exactly N frames\n"
           "  --fps N             virtual frames a second (default 60)\n"
           "  --scene NAME        start, map or play\n"
           "  --level N           numbered level N (implies --scene play)\n"
           "  --level-file PATH   a level file (implies --scene play)\n"
           "  --move ORDER:DIR    a player swap by cell index and TOP, RIGHT, BOTTOM or LEFT\n"
           "  --press NAME        a tap on the centre of the first active, interactable button named NAME\n"
           "                      that a tap there reaches; status 1 when none appears within 10 seconds\n"
           "  --tap X,Y           a tap on the 720 x 1280 reference screen, X,Y from its top-left corner\n"
           "                      (the coordinates of the rectangles of --dump ui)\n"
           "  --booster NAME:ORDER[:ORDER]\n"
           "                      a booster from the bar (single, row, column, rainbow or oven), pressed as\n"
           "                      a player would, then a tap on the piece of each cell (the oven takes two);\n"
           "                      status 1 when this level does not offer it or its stock is empty\n"
           "  --wait SECONDS      lets virtual time run (up to 3600 seconds)\n"
           "  --clock ISO-8601    sets the local clock the game reads, for example 2026-06-01T09:00:00\n"
           "                      (headless it starts at 2026-06-01T09:00:00 and runs with virtual time)\n"
           "  --advance-clock S   moves that clock on by S whole seconds (back when S is negative)\n"
           "  --dump WHAT         level, board, state or ui (repeatable); ui is {\"objects\": [{\"name\",\n"
           "                      \"path\", \"text\", \"rect\": [x, y, w, h], \"interactable\"}], "
           "\"popups\": [...]}\n"
           "  --out FILE.png      the picture to write (shot)\n"
           "options of bot (with --seed, --level N or --level-file PATH):\n"
           "  --runs K            runs to play (default 100); run k is the sim's run with seed S + k\n"
           "  --policy NAME       greedy (the swap that clears most of what the targets ask for, ties\n"
           "                      drawn at random) or random (any swap the board takes)\n"
           "  --jobs N            worker processes (default: one a core)\n"
           "  --moves             also lists every run's seed and inputs, the sim's options that play it\n"
           "                      again (\"--move\", \"12:RIGHT\", ...)\n"
           "  --booster NAME[:N]  the player holds N (default 1) of an in-play booster (single, row,\n"
           "                      column, rainbow, oven) and uses each when the greedy policy finds it\n"
           "                      worth far more than a swap, or as the last moves run out\n"
           "  --begin NAME        a begin booster chosen for the level: five (moves), rainbow or bomb\n"
           "  --levels A-B        every numbered level from A to B: one summary each, {\"levels\": [...]}\n"
           "  --report DIR        with --levels: also DIR/difficulty.png (win rate and moves left by\n"
           "                      level, the mechanics marked) and DIR/difficulty.md (the same as a table)\n"
           "  --network           HTTP requests go over the network (the score server, the friends'\n"
           "                      service); each frame waits for the answers in flight, so every answer\n"
           "                      arrives at the next frame. Without it a headless run has no network\n"
           "The inputs, --move to --advance-clock, are repeatable and run in the order given. A move\n"
           "or a booster waits until the board waits for the player, and the run's output says what\n"
           "became of it; a press or a tap waits until the game takes input (no scene loading, no dialog\n"
           "opening or closing, the board still or paused under a dialog), and it ends with the click of\n"
           "the button it lands on, once the game takes input again. Without --frames, a run ends once\n"
           "the inputs are done and the game has settled.\n";
}

// The bound of --advance-clock in either direction, counted in leap years: 3,162,240,000 seconds.
// That is more than 32 bits hold, hence the long long factor at the front of the product.
constexpr long long kHundredYears = 100LL * 366 * 86400;

// Reads the whole string as a decimal integer within low and high, both included. "12" passes;
// "12x", " 12", "+12" and the empty string do not. v may already hold a number when the range
// refuses it, so a caller may use it only after true.
static bool ParseInt(const std::string& s, long long low, long long high, long long& v)
{
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    // from_chars stops at the first character it cannot use and calls that a success, so r.ptr ==
    // e is what refuses "12x". A number too long for 64 bits comes back as an error in r.ec
    // instead of wrapping round.
    auto r = std::from_chars(b, e, v);
    return r.ec == std::errc() && r.ptr == e && v >= low && v <= high;
}

// The decimal counterpart of ParseInt, with the same rule for v. It does not depend on the locale:
// the decimal separator is a point wherever the program runs.
static bool ParseDecimal(std::string_view s, double low, double high, double& v)
{
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    // The fixed format takes no exponent: in "1e3" reading stops at the e, and the end test then
    // refuses it. from_chars also understands "inf" and "nan", which isfinite turns away.
    auto r = std::from_chars(b, e, v, std::chars_format::fixed);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(v) && v >= low && v <= high;
}

// Appends a step to o.inputs, which keeps the order of the command line, along with the option as
// text. The reference points into the vector, so fill in the rest of the step before the next
// call: growth may move the elements.
static InputStep& Input(Options& o, InputStep::Kind kind, std::string written)
{
    InputStep& step = o.inputs.emplace_back();
    step.kind = kind;
    step.option = std::move(written);
    return step;
}

// Works in three stages: the first word may choose a mode, the loop reads the options that mode
// takes, and the checks after the loop look at combinations. A failure returns nullopt with the
// reason in error, and whatever was already filled in is dropped.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error)
{
    Options o;
    size_t k = 0;
    // A first word that names no mode is not consumed: k stays at 0 and the option loop judges it.
    // Defaults that belong to a mode, such as the 50 runs of check-levels, are set here so that a
    // later option can still override them.
    if (k < args.size())
    {
        const std::string& first = args[k];
        if (first == "sim") { o.mode = Options::Mode::Sim; ++k; }
        else if (first == "bot") { o.mode = Options::Mode::Bot; ++k; }
        else if (first == "check-levels") { o.mode = Options::Mode::CheckLevels; o.bot.runs = 50; ++k; }
        else if (first == "replay")
        {
            o.mode = Options::Mode::Replay;
            ++k;
            // The emptiness test has to come before the look at the first character. A leading
            // dash is taken for an option, so a recording whose name starts with one must be given
            // as ./-name.
            if (k >= args.size() || args[k].empty() || args[k][0] == '-')
            {
                error = "replay needs a recording, for example: plumvale replay game.rec";
                return std::nullopt;
            }
            o.replayFile = args[k++];
        }
        else if (first == "shot") { o.mode = Options::Mode::Shot; ++k; }
        else if (first == "play")
        {
            o.mode = Options::Mode::Play;
            ++k;
            long long n;
            // n has no value until ParseInt succeeds; the early return keeps it from being read
            // before that.
            if (k >= args.size() || !ParseInt(args[k], 1, 1000000, n))
            {
                error = "play needs a level number, for example: plumvale play 1";
                return std::nullopt;
            }
            o.level = static_cast<int>(n);
            ++k;
        }
    }
    // Covers sim and shot only. Replay, check-levels and bot have blocks of their own in the loop,
    // and each of those ends with continue, so the test of this flag further down concerns the
    // window and play.
    const bool headless = o.mode == Options::Mode::Sim || o.mode == Options::Mode::Shot;
    for (; k < args.size(); ++k)
    {
        // a stays bound to the option's name while the lambdas below advance k, which is why their
        // messages can name the option after its value has been taken.
        const std::string& a = args[k];
        // Takes the next argument whatever it looks like, a leading dash included. That is what
        // lets --advance-clock -60 work, and it also means that --data-dir --seed would take
        // "--seed" as the folder.
        auto value = [&](std::string& v) -> bool {
            if (k + 1 >= args.size())
            {
                error = "option " + a + " needs a value";
                return false;
            }
            v = args[++k];
            return true;
        };
        // Sets error itself in both ways it can fail, so callers just return nullopt. For --fps 0
        // the message reads: option --fps needs a whole number from 1 to 1000, not '0'.
        auto number = [&](long long low, long long high, long long& n) -> bool {
            std::string v;
            if (!value(v)) return false;
            if (!ParseInt(v, low, high, n))
            {
                error = "option " + a + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                        ", not '" + v + "'";
                return false;
            }
            return true;
        };
        long long n;
        std::string v;
        // Returns at once: the arguments after it are not read and the combination checks at the
        // end are skipped. An error in an earlier argument still wins, as the loop has returned by
        // then.
        if (a == "--help" || a == "-h") { o.mode = Options::Mode::Help; return o; }
        if (a == "--version") { o.mode = Options::Mode::Version; return o; }
        // Read ahead of the blocks for single modes, so each mode accepts it. ParseInt works on
        // signed numbers, so the largest seed is INT64_MAX although the field is unsigned.
        if (a == "--seed") { if (!number(0, INT64_MAX, n)) return std::nullopt; o.seed = static_cast<uint64_t>(n); continue; }
        // For a replay the test fails and the option falls to the replay block below, which
        // reports it as unknown.
        if (a == "--data-dir" && o.mode != Options::Mode::Replay) { if (!value(v)) return std::nullopt; o.dataDir = v; continue; }
        if (a == "--record" && o.mode != Options::Mode::Shot && o.mode != Options::Mode::Bot && o.mode != Options::Mode::Replay)
        {
            // emplace makes the optional hold an empty string, which value then fills in place. If
            // the value is missing, the whole Options is thrown away, so no one sees the empty
            // one.
            if (!value(o.record.emplace())) return std::nullopt;
            continue;
        }
        if (o.mode == Options::Mode::Replay)
        {
            // The --dump condition does work as well as testing: value(v) consumes the argument,
            // and a word that is not one of the four leaves v set, so that the message below can
            // quote it.
            if (a == "--window") o.replayWindow = true;
            else if (a == "--dump" && value(v) && (v == "level" || v == "board" || v == "state" || v == "ui")) o.dumps.push_back(v);
            else
            {
                error = a == "--dump" ? "unknown dump '" + v + "' (level, board, state or ui)"
                                      : "unknown option " + a + " (try plumvale --help)";
                return std::nullopt;
            }
            continue;
        }
        if (o.mode == Options::Mode::CheckLevels)
        {
            // Zero runs are accepted here, while the bot's own --runs asks for at least one.
            if (a == "--runs") { if (!number(0, 100000, n)) return std::nullopt; o.bot.runs = static_cast<int>(n); }
            else if (a == "--jobs") { if (!number(1, 1024, n)) return std::nullopt; o.bot.jobs = static_cast<int>(n); }
            else if (a == "--min-win-rate")
            {
                // ParseDecimal writes straight into o.minWinRate, even a number outside 0 to 1;
                // that does no harm, as the failure discards o. A missing value also ends in the
                // message below, which replaces the one value had set.
                if (!value(v) || !ParseDecimal(v, 0, 1, o.minWinRate))
                {
                    error = "option --min-win-rate needs a share from 0 to 1, for example 0.1";
                    return std::nullopt;
                }
            }
            else if (!a.empty() && a[0] != '-') o.paths.push_back(a);
            else
            {
                error = "unknown option " + a + " (try plumvale --help)";
                return std::nullopt;
            }
            continue;
        }
        if (o.mode == Options::Mode::Bot)
        {
            if (a == "--level") { if (!number(1, 1000000, n)) return std::nullopt; o.level = static_cast<int>(n); }
            else if (a == "--level-file") { if (!value(v)) return std::nullopt; o.levelFile = v; }
            else if (a == "--runs") { if (!number(1, 10000000, n)) return std::nullopt; o.bot.runs = static_cast<int>(n); }
            else if (a == "--jobs") { if (!number(1, 1024, n)) return std::nullopt; o.bot.jobs = static_cast<int>(n); }
            else if (a == "--moves") o.bot.moves = true;
            else if (a == "--report") { if (!value(o.bot.report.emplace())) return std::nullopt; }
            else if (a == "--booster" || a == "--begin")
            {
                if (!value(v)) return std::nullopt;
                const size_t colon = v.find(':');
                // Without a colon, find gives npos and substr takes the whole word: "row" is one
                // row booster, while "row:3" is three.
                const std::string name = v.substr(0, colon);
                long long stock = 1;
                const bool begin = a == "--begin";
                // The two options have separate lists of names, and rainbow is in both.
                // HeadlessBooster::TypeNamed answers NONE for a name it does not know.
                const bool known = begin ? (name == "five" || name == "rainbow" || name == "bomb")
                                         : HeadlessBooster::TypeNamed(name) != BOOSTER_TYPE::NONE;
                // A begin booster takes no count, so any colon in its value refuses it: "five:2"
                // fails even though five is known. For the others the count runs from 1 to 1000,
                // so "row:0" and "row:" fail too.
                if (!known || (colon != std::string::npos && (begin || !ParseInt(v.substr(colon + 1), 1, 1000, stock))))
                {
                    error = begin ? "option --begin needs five, rainbow or bomb, not '" + v + "'"
                                  : "option --booster needs NAME[:N] (single, row, column, rainbow or oven, N from 1 "
                                    "to 1000), not '" + v + "'";
                    return std::nullopt;
                }
                // The prefix keeps the kinds apart in one list: --booster rainbow is stored as
                // "rainbow" and --begin rainbow as "begin-rainbow".
                o.bot.boosters.push_back({(begin ? "begin-" : "") + name, static_cast<int>(stock)});
            }
            else if (a == "--levels")
            {
                if (!value(v)) return std::nullopt;
                // Splits at the first dash. from is read before to because it serves as the lower
                // bound of to: "5-5" is one level, "20-10" is refused, and "-5" fails on the empty
                // text before the dash.
                const size_t dash = v.find('-');
                long long from = 0, to = 0;
                if (dash == std::string::npos || !ParseInt(v.substr(0, dash), 1, 1000000, from) ||
                    !ParseInt(v.substr(dash + 1), from, 1000000, to))
                {
                    error = "option --levels needs a range of level numbers, for example 1-100, not '" + v + "'";
                    return std::nullopt;
                }
                o.bot.firstLevel = static_cast<int>(from);
                o.bot.lastLevel = static_cast<int>(to);
            }
            else if (a == "--policy")
            {
                if (!value(v)) return std::nullopt;
                // kind is filled only to check the name and then dropped; the options keep the
                // policy as text.
                BotPolicy::Kind kind;
                if (!BotPolicy::KindFromName(v, kind))
                {
                    error = "unknown policy '" + v + "' (greedy or random)";
                    return std::nullopt;
                }
                o.bot.policy = v;
            }
            else
            {
                error = "unknown option " + a + " (try plumvale --help)";
                return std::nullopt;
            }
            continue;
        }
        // What reaches this point in a window or play run has matched none of the options common
        // to several modes, and the options below are for headless runs alone.
        if (!headless)
        {
            error = "unknown option " + a + " (try plumvale --help)";
            return std::nullopt;
        }
        // Zero is a real value here: o.frames is then set and holds 0, which RunHeadless treats as
        // a fixed count, unlike an absent --frames, which lets the run go on until it settles.
        if (a == "--frames") { if (!number(0, 100000000, n)) return std::nullopt; o.frames = static_cast<int>(n); }
        else if (a == "--fps") { if (!number(1, 1000, n)) return std::nullopt; o.fps = static_cast<int>(n); }
        else if (a == "--scene")
        {
            if (!value(v)) return std::nullopt;
            if (v != kStartScene && v != kMapScene && v != kPlayScene)
            {
                error = "unknown scene '" + v + "' (start, map or play)";
                return std::nullopt;
            }
            o.scene = v;
        }
        else if (a == "--level") { if (!number(1, 1000000, n)) return std::nullopt; o.level = static_cast<int>(n); }
        else if (a == "--level-file") { if (!value(v)) return std::nullopt; o.levelFile = v; }
        else if (a == "--move")
        {
            if (!value(v)) return std::nullopt;
            // Only the shape of the value is checked here. Whether the cell lies on the board
            // cannot be known before the level is loaded, so RunHeadless asks input.CheckCells for
            // that.
            const size_t colon = v.find(':');
            long long order;
            if (colon == std::string::npos || !ParseInt(v.substr(0, colon), 0, 1000000, order))
            {
                error = "option --move needs ORDER:DIR, for example 12:RIGHT, not '" + v + "'";
                return std::nullopt;
            }
            const std::string dir = v.substr(colon + 1);
            if (dir != "TOP" && dir != "RIGHT" && dir != "BOTTOM" && dir != "LEFT")
            {
                error = "unknown direction '" + dir + "' in --move (TOP, RIGHT, BOTTOM or LEFT)";
                return std::nullopt;
            }
            // A move is kept in two places: its cell and direction in o.moves, its turn among the
            // other inputs in o.inputs. The step refers to the move by index, which stays right
            // when the vector grows: the third --move gets index 2, however many taps or waits lie
            // between.
            o.moves.push_back({static_cast<int>(order), dir});
            InputStep& step = Input(o, InputStep::Kind::Move, a + " " + v);
            step.move = o.moves.size() - 1;
        }
        else if (a == "--press")
        {
            if (!value(v)) return std::nullopt;
            if (v.empty())
            {
                error = "option --press needs a button's object name";
                return std::nullopt;
            }
            InputStep& step = Input(o, InputStep::Kind::Press, a + " " + v);
            step.name = v;
        }
        else if (a == "--tap")
        {
            if (!value(v)) return std::nullopt;
            const size_t comma = v.find(',');
            double x, y;
            // x and y are set only once both halves have parsed, since the failure branch returns.
            // The edges of the reference screen count as inside. "360," fails because the text
            // after the comma is empty, and "1,2,3" because the second half is not read to its
            // end.
            if (comma == std::string::npos ||
                !ParseDecimal(std::string_view(v).substr(0, comma), 0, pv::kReferenceWidth, x) ||
                !ParseDecimal(std::string_view(v).substr(comma + 1), 0, pv::kReferenceHeight, y))
            {
                error =
                    "option --tap needs X,Y on the 720 x 1280 reference screen, for example 360,640, not '" +
                    v + "'";
                return std::nullopt;
            }
            InputStep& step = Input(o, InputStep::Kind::Tap, a + " " + v);
            step.x = static_cast<float>(x);
            step.y = static_cast<float>(y);
        }
        else if (a == "--booster")
        {
            if (!value(v)) return std::nullopt;
            const size_t colon = v.find(':');
            const std::string name = v.substr(0, colon);
            const BOOSTER_TYPE type = HeadlessBooster::TypeNamed(name);
            if (type == BOOSTER_TYPE::NONE)
            {
                error = "unknown booster '" + name + "' in --booster (single, row, column, rainbow or oven)";
                return std::nullopt;
            }
            std::vector<int> cells;
            // Each turn reads the number between the colon at `at` and the next one. For
            // "oven:0:80" at is 4 and next is 6, which gives "0"; then at is 6 and next is npos,
            // which gives "80" and ends the loop. A name without a colon starts at npos, so the
            // loop does not run and cells stays empty.
            for (size_t at = colon; at != std::string::npos;)
            {
                const size_t next = v.find(':', at + 1);
                long long order;
                if (!ParseInt(v.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1), 0,
                              1000000, order))
                {
                    // A bad number empties the list instead of reporting by itself, so a malformed
                    // index and a missing one both end in the count check below and its message
                    // with an example.
                    cells.clear();
                    break;
                }
                cells.push_back(static_cast<int>(order));
                at = next;
            }
            // The booster's type decides how many cells it takes, so "row:1:2" is refused just as
            // "oven:4" is.
            if (cells.size() != HeadlessBooster::CellsOf(type))
            {
                error = type == BOOSTER_TYPE::OVEN_BREAKER
                            ? "option --booster oven needs two cell indexes, for example oven:0:80, not '" + v + "'"
                            : "option --booster " + name + " needs one cell index, for example " + name +
                                  ":40, not '" + v + "'";
                return std::nullopt;
            }
            InputStep& step = Input(o, InputStep::Kind::Booster, a + " " + v);
            step.name = name;
            step.cells = std::move(cells);
        }
        else if (a == "--wait")
        {
            if (!value(v)) return std::nullopt;
            double seconds;
            if (!ParseDecimal(v, 0, 3600, seconds))
            {
                error = "option --wait needs seconds from 0 to 3600, for example 1.5, not '" + v + "'";
                return std::nullopt;
            }
            InputStep& step = Input(o, InputStep::Kind::Wait, a + " " + v);
            step.seconds = seconds;
        }
        else if (a == "--clock")
        {
            if (!value(v)) return std::nullopt;
            const auto when = pv::DateTime::ParseIso8601(v);
            if (!when)
            {
                error = "option --clock needs a local date and time, for example 2026-06-01T09:00:00, not '" +
                        v + "'";
                return std::nullopt;
            }
            InputStep& step = Input(o, InputStep::Kind::Clock, a + " " + v);
            step.clock = *when;
        }
        else if (a == "--advance-clock")
        {
            // The bounds keep the shift small enough that the conversion to double below is exact.
            // The sign is kept, and a negative number moves the clock back.
            if (!number(-kHundredYears, kHundredYears, n)) return std::nullopt;
            InputStep& step = Input(o, InputStep::Kind::AdvanceClock, a + " " + std::to_string(n));
            step.seconds = static_cast<double>(n);
        }
        else if (a == "--dump")
        {
            // A dump asked for twice is stored twice, but SimDocument writes both to the same key,
            // so it appears once in the output.
            if (!value(v)) return std::nullopt;
            if (v != "level" && v != "board" && v != "state" && v != "ui")
            {
                error = "unknown dump '" + v + "' (level, board, state or ui)";
                return std::nullopt;
            }
            o.dumps.push_back(v);
        }
        else if (a == "--out" && o.mode == Options::Mode::Shot) { if (!value(o.out.emplace())) return std::nullopt; }
        else if (a == "--network")
        {
            o.network = true;
        }
        else
        {
            error = "unknown option " + a + " (try plumvale --help)";
            return std::nullopt;
        }
    }
    // Combinations are checked only after the loop, because options may come in any order and the
    // second of a pair may be the last argument.
    if (o.level && o.levelFile)
    {
        error = "give either --level or --level-file, not both";
        return std::nullopt;
    }
    // Level numbers start at 1, so a first level that is not set can stand for no range given.
    if (o.mode == Options::Mode::Bot && !o.level && !o.levelFile && !o.bot.firstLevel)
    {
        error = "bot needs --level N, --level-file PATH or --levels A-B";
        return std::nullopt;
    }
    if (o.mode == Options::Mode::Bot && o.bot.firstLevel && (o.level || o.levelFile))
    {
        error = "give --levels A-B, or one level (--level N, --level-file PATH), not both";
        return std::nullopt;
    }
    if (o.mode == Options::Mode::Bot && o.bot.report && !o.bot.firstLevel)
    {
        error = "--report needs a range of levels: --levels A-B";
        return std::nullopt;
    }
    // A level implies the play scene only when --scene was not given: --scene map --level 5 still
    // starts on the map. Play has stored its level number by now, so it gets its scene here as
    // well.
    if ((o.level || o.levelFile) && !o.scene) o.scene = kPlayScene;
    if (o.mode == Options::Mode::Shot && !o.out)
    {
        error = "shot needs --out FILE.png";
        return std::nullopt;
    }
    return o;
}

// Follows the XDG convention for a user's data: $XDG_DATA_HOME, else .local/share under the home
// folder. A variable that is set but empty counts as unset. With neither, the folder is relative
// to the current directory, so it depends on where the program was started.
static std::string DefaultDataDir()
{
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/plumvale";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/plumvale";
    return ".plumvale";
}

static pv::EngineOptions EngineOptionsFor(const Options& o, bool virtualTime)
{
    pv::EngineOptions e;
    e.virtualTime = virtualTime;
    e.fps = o.fps;
    e.seed = o.seed;
    // Only a run on real time falls back to the player's own folder. A headless run without
    // --data-dir does not, so a sim or shot leaves the player's saves alone.
    e.dataDir = o.dataDir ? *o.dataDir : (virtualTime ? std::string() : DefaultDataDir());
    // A sim skips drawing altogether; a shot needs it although it runs on virtual time like a sim.
    e.drawing = !virtualTime || o.mode == Options::Mode::Shot;
    return e;
}

static std::string FirstScene(const Options& o)
{
    // An explicit or implied scene comes first. The start scene is what remains for a window or
    // sim given neither a scene nor a level.
    if (o.scene) return *o.scene;
    if (o.mode == Options::Mode::Play) return kPlayScene;
    return kStartScene;
}

// The frame at whose end a sim kills itself (PLUMVALE_KILL_AT_FRAME), as a crash or the system
// would: for the tests that check a killed game loses nothing it showed. 0 when not asked for.
static uint64_t KillAtFrame()
{
    // The null test must come first, since ParseInt takes a std::string and one cannot be built
    // from a null pointer. Text that is not a number from 1 up counts as not asked for.
    const char* text = std::getenv("PLUMVALE_KILL_AT_FRAME");
    long long frame = 0;
    return text && ParseInt(text, 1, INT64_MAX, frame) ? static_cast<uint64_t>(frame) : 0;
}

// Runs a headless engine until the run's end; returns false when the game failed to start or an
// input could not be made (status 1), or a move names a cell outside the board (status 2).
// afterFrame, when given, is called at the end of every frame.
static bool RunHeadless(pv::Engine& engine, const Options& o, HeadlessInput& input, std::string& failure,
                        int& status, Recorder* recorder = nullptr,
                        const std::function<void()>& afterFrame = {})
{
    // On the network the answers take real time; the run waits for them between frames, so the
    // game sees each one at the next frame, as if the network took no virtual time at all.
    pv::CurlHttp* network = nullptr;
    if (o.network)
    {
        // Asking for the network makes it a requirement here: if curl cannot be opened the run
        // fails, while the window only logs it and plays on.
        std::string why;
        auto web = pv::CurlHttp::Open(why);
        if (!web)
        {
            failure = "no network: " + why;
            status = 1;
            return false;
        }
        // The raw pointer is taken before the move, as web is empty afterwards. The engine's http
        // owns the object from then on, and network only borrows it for the wait in the frame
        // loop.
        network = web.get();
        engine.http.SetBackend(std::move(web));
    }
    Services::ReportAbsent();
    // Input and recorder are both given the engine before the first scene loads, so they are in
    // place for all that the loading sets going.
    input.Begin(engine);
    if (recorder) recorder->Begin(engine, o, false);
    engine.LoadSceneNow(FirstScene(o));
    // Set ahead of the checks as the status of any failure from here on; only the cell check
    // raises it to 2. It still holds 1 when the function returns true, so callers must read it
    // only after false.
    status = 1;
    if (!StartupFailure().empty())
    {
        failure = StartupFailure();
        return false;
    }
    // Has to follow the scene load, since the size of the board comes from the level. It runs
    // before the first frame, so a script with a cell off the board plays none of its moves.
    failure = input.CheckCells();
    if (!failure.empty())
    {
        status = 2;
        return false;
    }
    // Inline in the loops below, so the run's own work a frame stays a few instructions.
    auto frame = [&]() __attribute__((always_inline))
    {
        // Longer than a transfer may take, so a request always ends before the run goes on.
        if (network && engine.http.InFlight() > 0) network->WaitForAnswers(engine.http.InFlight(), 40);
        // Counts the events already waiting before BeforeFrame may add its own. With that number,
        // TakeQueued can tell the ones this frame's inputs queued from older ones, and it must be
        // called before Step has the chance to consume them.
        const size_t queued = recorder ? engine.input.Queued().size() : 0;
        input.BeforeFrame(engine);
        if (recorder) recorder->TakeQueued(engine, queued);
        engine.Step();
        input.AfterFrame(engine);
        if (recorder) recorder->AfterFrame(engine);
        // Called after the input and the recorder have finished with the frame, so a callback that
        // prints the run's reports, as the kill in RunSim does, includes what this frame brought.
        if (afterFrame) afterFrame();
        // Looked at only at the end: a frame in which an input fails is still stepped and recorded
        // in full before the run stops.
        if (input.Failure().empty()) return true;
        failure = input.Failure();
        return false;
    };
    // With a count, exactly that many frames run unless an input fails: neither a settled scene
    // nor a quit request cuts them short.
    if (o.frames)
    {
        for (int k = 0; k < *o.frames; ++k)
            if (!frame()) return false;
        // Gives the inputs a last word once the frames are used up; a failure they report then
        // fails the run even though each frame passed.
        input.EndOfFrames(engine);
        failure = input.Failure();
        return failure.empty();
    }
    // Without a frame count: until the scene settles after the last input, bounded so a stuck game
    // still ends.
    const int limit = 60 * 60 * 30 * std::max(1, o.fps / 60) + static_cast<int>(input.Seconds() * o.fps);
    // Running into the limit, or a quit asked for by the game, is not a failure: both leave the
    // loop and return true.
    for (int k = 0; k < limit && !engine.quitRequested; ++k)
    {
        if (!frame()) return false;
        // Tested after the frame, so at least one always runs. The inputs must be finished first;
        // after that, either sign of rest is enough.
        if (input.Finished() && (input.Settled(engine) || SceneSettled(engine))) break;
    }
    return true;
}

// Whether the game's files reached the data folder by the end of the run: a save that failed
// and was not made good later is an error of the run.
static bool FilesSaved(pv::Engine& engine, std::ostream& err)
{
    // With no GameData yet, there is no game save that could have failed, and the settings alone
    // decide.
    std::optional<pv::WriteError> failure =
        GameData::instance ? GameData::instance->SaveFailure() : std::nullopt;
    // The flush is both the last write of the settings and the test of it. The text "unknown"
    // below covers a flush that fails without leaving a reason.
    if (!failure && engine.settings.Flush()) return true;
    if (!failure) failure = engine.settings.Failure();
    err << "plumvale: the game's files are not saved: " << (failure ? failure->message : "unknown") << "\n";
    return false;
}

// The document a sim prints: the dumps asked for (the state when none is) and the reports of its
// moves and boosters, as nlohmann's dump with an indent of one space writes it. The moves' report
// is written as text by itself (HeadlessMoves::WriteReport): over a long script it is most of the
// document.
static std::string SimDocument(pv::Engine& engine, const Options& o, const HeadlessInput& input)
{
    // nlohmann's default object keeps its keys sorted, so the document has the same order whatever
    // the order of the --dump options. The hand-written part below relies on that.
    nlohmann::json doc = nlohmann::json::object();
    for (const std::string& what : o.dumps) doc[what] = Dump(engine, what);
    if (o.dumps.empty()) doc["state"] = Dump(engine, "state");
    if (input.HasBoosters()) doc["boosters"] = input.BoostersReport();
    // Without moves there is nothing to splice in, and the library writes the whole document
    // itself.
    if (o.moves.empty()) return doc.dump(1);
    std::string text = "{";
    bool first = true, moved = false;
    // Writes what comes before a value: a comma after any earlier entry, a new line, one space of
    // indent and the quoted key. Every top-level entry must go through it, or the commas go wrong.
    const auto key = [&](const std::string& name)
    {
        text += first ? "\n " : ",\n ";
        first = false;
        text += nlohmann::json(name).dump();
        text += ": ";
    };
    const auto moves = [&]
    {
        // The flag set here keeps the report from being written twice: the loop tests it before
        // each key, and the line after the loop tests it once more.
        key("moves");
        input.WriteMovesReport(text, 1);
        moved = true;
    };
    for (const auto& [name, value] : doc.items())
    {
        // Puts "moves" where sorting would have put it, before the first key that comes after it.
        // With board and state dumped, the order is board, moves, state.
        if (!moved && name > "moves") moves();
        key(name);
        // One level in: a space after each line break (a dumped string holds none of its own).
        for (const char c : value.dump(1)) text.append(c == '\n' ? "\n " : std::string_view(&c, 1));
    }
    // Needed when no key sorts after "moves", as with only a board or level dump, where the loop
    // ends without having written it.
    if (!moved) moves();
    return text + "\n}";
}

static int RunSim(const Options& o, std::ostream& out, std::ostream& err)
{
    pv::Engine engine(EngineOptionsFor(o, true));
    HeadlessInput input(o);
    std::string failure;
    int status = 0;
    // Killed at the end of that frame, after printing what it showed then: nothing of the end of
    // a run (its last saves, the engine's shutdown) happens.
    const uint64_t killAt = KillAtFrame();
    const auto kill = [&]
    {
        // Compares against the engine's own frame count, so the kill falls at the end of one exact
        // frame.
        if (engine.time.frameCount != killAt) return;
        // The flush is essential: SIGKILL cannot be caught and ends the process without emptying
        // any buffer, so unflushed text would be lost.
        out << SimDocument(engine, o, input) << "\n" << std::flush;
        std::raise(SIGKILL);
    };
    Recorder recorder;
    // A null recorder and an empty function switch these extras off, and a plain sim pays only for
    // two tests a frame.
    if (!RunHeadless(engine, o, input, failure, status, o.record ? &recorder : nullptr,
                     killAt ? std::function<void()>(kill) : nullptr))
    {
        err << "plumvale: " << failure << "\n";
        return status;
    }
    // Checked before anything is printed: a run whose files did not reach the disk gives an error
    // and no document.
    if (!FilesSaved(engine, err)) return 1;
    // Built before the recording is written but printed after it, so a recording that fails leaves
    // standard output empty and the document shows the state at the end of the run.
    const std::string doc = SimDocument(engine, o, input);
    if (o.record)
    {
        nlohmann::json reports = nlohmann::json::object(); // what a replay cannot tell again by itself
        if (!o.moves.empty()) reports["moves"] = input.MovesReport();
        if (input.HasBoosters()) reports["boosters"] = input.BoostersReport();
        if (!recorder.Write(engine, *o.record, reports, failure))
        {
            err << "plumvale: " << failure << "\n";
            return 1;
        }
    }
    out << doc << "\n";
    return 0;
}

static int RunShot(const Options& o, std::ostream& out, std::ostream& err)
{
    pv::Engine engine(EngineOptionsFor(o, true));
    // Declared after the engine and therefore destroyed before it, so the engine must not still
    // point at it when the function returns.
    auto renderer = pv::SdlRenderer::Offscreen(540, 960);
    if (!renderer)
    {
        err << "plumvale: cannot create an offscreen picture: " << SDL_GetError() << "\n";
        return 1;
    }
    // The last frame is the one drawn; with inputs and no frame count, the one after they end.
    Options run = o;
    if (o.frames || o.inputs.empty())
    {
        // The drawn frame counts as one of those asked for: --frames 10 runs nine undrawn and
        // draws the tenth. Zero still draws one, as a picture needs a frame. With neither frames
        // nor inputs, the first frame is the picture.
        const int frames = o.frames.value_or(1);
        run.frames = frames > 0 ? frames - 1 : 0;
    }
    HeadlessInput input(o);
    std::string failure;
    int status = 0;
    if (!RunHeadless(engine, run, input, failure, status))
    {
        err << "plumvale: " << failure << "\n";
        return status;
    }
    // The renderer is attached for this one step only. The frames before it run without one, and
    // detaching it straight after leaves no pointer behind for the engine to use.
    engine.renderer = renderer.get();
    engine.Step(); // the frame that is drawn
    engine.renderer = nullptr;
    if (!FilesSaved(engine, err)) return 1;
    if (std::string why; !renderer->SavePng(*o.out, &why))
    {
        err << "plumvale: cannot write the picture " << *o.out << ": " << why << "\n";
        return 1;
    }
    out << *o.out << "\n";
    return 0;
}

// The window's frames. While anything moves, about 60 a second (paced by vertical sync where the
// renderer has it). At rest (the picture unchanged for a quarter of a second and nothing due on
// the next frame) the loop sleeps until input arrives, a routine is due, or a quarter of a second
// has passed, and the frame after a sleep lasts the real time it slept, so timers keep time.
// Animations that loop for ever hold still once the player has left the game alone a while, so
// a screen with only those can rest too; they move on at the next touch.
// A recorded play (recorder not null) keeps each frame's length, in whole microseconds, and when
// endless animations hold still.
static void RunWindowFrames(pv::Engine& engine, pv::SdlPlatform& platform, Recorder* recorder)
{
    constexpr double kLookAgain = 0.25; // how often a screen at rest runs a frame (countdowns, answers)
    constexpr double kAmbientRest = 5;  // seconds without input before endless loops hold still
    constexpr int kStillFrames = 15;    // unchanged pictures in a row before the loop rests
    pv::SdlRenderer& renderer = platform.Renderer();
    // Unchanged pictures in a row. At 60 frames a second, the limit of 15 is the quarter of a
    // second named above; a single frame that draws starts the count again.
    int still = 0;
    bool rested = false;
    double last = platform.RealSeconds();
    bool first = true;
    while (!engine.quitRequested)
    {
        const uint64_t begin = SDL_GetPerformanceCounter();
        const double now = platform.RealSeconds();
        // Set before the step, so the frame about to run already obeys it, and before TakeHold, so
        // the recording notes the value this frame used.
        engine.tweens.holdEndless = now - platform.LastInputSeconds() > kAmbientRest;
        // With a recorder, the frame's length comes from it, so that the game and the recording
        // use the same number. Without one, a frame after a rest gets the real time since the
        // last, held between a millisecond and a second: a 0.25 s sleep passes as 0.25, but a
        // computer suspended for ten minutes moves the game on by one second only.
        if (recorder)
        {
            recorder->TakeHold(engine);
            engine.Step(recorder->NextFrameLength(now, rested ? 1.0 : 0.1));
            recorder->AfterFrame(engine);
        }
        else
            engine.Step(rested ? static_cast<float>(std::clamp(now - last, 1e-3, 1.0)) : 0);
        if (first)
        {
            // Start-up, loading the libraries included: what a player waits for the first picture.
            first = false;
            timespec cpu{};
            // Counts the time the processor spent on this process, not the time on the wall, so
            // waiting for the disk or the display is left out. 1 s and 250,000,000 ns give 1250
            // ms.
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
            engine.log.Write("the first frame is drawn after " +
                             std::to_string(cpu.tv_sec * 1000 + cpu.tv_nsec / 1000000) + " ms of processor time");
        }
        last = now;
        // The flag is about the present that has just happened, so this must come after the step.
        still = renderer.LastPresentDrew() ? 0 : still + 1;
        const double due = engine.SecondsToNextWork();
        // An unchanged picture is not enough: work already due (zero seconds away) keeps the loop
        // running. The value also carries into the next turn, where it tells the step that a sleep
        // came before it.
        rested = still >= kStillFrames && due > 0;
        if (rested)
        {
            // Sleeps no longer than the nearest due work or kLookAgain: work due in 0.1 s wakes it
            // after 0.1 s, work due in 3 s after 0.25 s. The continue skips the pacing below,
            // since the loop has already waited.
            platform.WaitForEvent(std::min(due, kLookAgain));
            continue;
        }
        // Without vertical sync, keep to about 60 frames a second.
        const double spent =
            static_cast<double>(SDL_GetPerformanceCounter() - begin) / SDL_GetPerformanceFrequency();
        // A frame that took 4 ms sleeps for 12, as 1/62 s is about 16.1 ms. The test uses the
        // shorter 1/70 s, about 14.3 ms, so the difference is positive whenever it is cast to
        // unsigned, and frames already held by vertical sync get no extra delay.
        if (spent < 1.0 / 70) SDL_Delay(static_cast<Uint32>((1.0 / 62 - spent) * 1000));
    }
}

static int RunWindow(const Options& o, std::ostream& err)
{
    // Checked before the engine and the window exist, so a level that cannot be played gives a
    // message in the terminal rather than a window that closes at once.
    if (const std::string fault = PlayLevelFault(o); !fault.empty())
    {
        err << "plumvale: " << fault << "\n";
        return 1;
    }
    pv::Engine engine(EngineOptionsFor(o, false));
    engine.log.sink = [](const std::string& line) { std::cerr << line << "\n"; }; // the renderer says which it is
    std::string why;
    auto platform = pv::SdlPlatform::Open(engine, 540, 960, why);
    if (!platform)
    {
        err << "plumvale: no display to open a window on (" << why
            << "); run headless with 'plumvale sim' or take a picture with 'plumvale shot'\n";
        return 1;
    }
    // Both pointers are borrowed: platform owns the window and its renderer, and as a later local
    // it is destroyed before the engine. The end of the function therefore clears them.
    engine.platform = platform.get();
    engine.renderer = &platform->Renderer();
    Services::Install(std::make_unique<DesktopLinkOpener>());
    engine.audio = pv::SdlAudio::Open();
    // A failure here is only logged, because the game can be played without a network. why is
    // reused from opening the platform, which has succeeded by now.
    if (auto web = pv::CurlHttp::Open(why)) engine.http.SetBackend(std::move(web));
    else engine.log.Write("no network: " + why);
    Services::ReportAbsent();
    // A recorded play: the platform's events go to the recording too, and each frame lasts a whole
    // number of microseconds, which the recording keeps.
    Recorder recorder;
    // Built in every window run but used only with --record. It refers to the platform, the engine
    // and the recorder, so it has to be declared after them.
    RecordingPlatform recording(*platform, engine, recorder);
    if (o.record)
    {
        // Swapped in before the first scene loads, so that from its first frame the game talks to
        // the platform through the recording one.
        engine.platform = &recording;
        recorder.Begin(engine, o, true);
    }
    engine.LoadSceneNow(FirstScene(o));
    if (!StartupFailure().empty())
    {
        err << "plumvale: " << StartupFailure() << "\n";
        return 1;
    }
    RunWindowFrames(engine, *platform, o.record ? &recorder : nullptr);
    int status = 0;
    std::string failure;
    // Written while the world still stands, as Write is given the engine. A failure only sets the
    // status instead of returning, so the orderly shutdown below still takes place.
    if (o.record && !recorder.Write(engine, *o.record, nlohmann::json::object(), failure))
    {
        err << "plumvale: " << failure << "\n";
        status = 1;
    }
    engine.world.Clear(); // the game lets go of its sounds and pictures before the devices close
    // Replacing the audio destroys the SDL one and closes its device here, after the world has let
    // go of its sounds, and leaves the engine with an object to call instead of a null pointer.
    engine.audio = std::make_unique<pv::RecordingAudio>();
    engine.renderer = nullptr;
    engine.platform = nullptr;
    return status;
}

static int RunParsed(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string error;
    auto parsed = ParseCommandLine(args, error);
    if (!parsed)
    {
        err << "plumvale: " << error << "\n";
        return 2;
    }
    // Stored before RegisterGame and the run functions, so code that asks CurrentOptions from then
    // on sees this command line.
    gOptions = *parsed;
    // A data folder the game cannot write to would lose every save: refused before the game starts.
    if (std::string why; parsed->dataDir && !pv::UsableDataFolder(*parsed->dataDir, why))
    {
        err << "plumvale: unusable --data-dir: " << why << "\n";
        return 1;
    }
    RegisterGame();
    switch (parsed->mode)
    {
        case Options::Mode::Help: out << UsageText(); return 0;
        case Options::Mode::Version: out << "plumvale " << PLUMVALE_VERSION << "\n"; return 0;
        case Options::Mode::Sim: return RunSim(*parsed, out, err);
        case Options::Mode::Shot: return RunShot(*parsed, out, err);
        case Options::Mode::Bot:
            return parsed->bot.firstLevel ? RunBotReport(*parsed, out, err) : RunBot(*parsed, out, err);
        case Options::Mode::Replay: return RunReplay(*parsed, out, err);
        case Options::Mode::CheckLevels: return RunCheckLevels(*parsed, out, err);
        case Options::Mode::Window:
        case Options::Mode::Play: return RunWindow(*parsed, err);
    }
    // Each case above returns, so this is reached only by a mode that has no case here.
    return 2;
}

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const int status = RunParsed(args, out, err);
    // What was printed must reach its file whole (a full disk, a closed pipe).
    if (!out.flush())
    {
        err << "plumvale: cannot write the standard output\n";
        return 1;
    }
    return status;
}

} // namespace plumvale
