// Replay.h: recordings of a play and `plumvale replay`. A recording (`--record FILE` of the
// window, `play N` and `sim`) is a small JSON file holding what a run is determined by: the seed,
// the frame rate or each real frame's length, the local clock it started from and every later
// move of it, the player data it started from, the first scene and level, and the inputs with
// the frames they came in (pointer presses, drags and releases in reference units, the back key,
// pauses, quitting; in the window, when the endless animations hold still). It also holds what the run depends on that the file cannot carry (the build,
// the tuning, the digest of every level file played) and how the run ended (the state dump and
// a digest of the board), so a replay that cannot be the same says so, and one that ended
// otherwise is reported, never passed off as the same game.
//
// The inputs are taken where the game reads them, from the engine's input queue; the pointer's
// moves are kept only while it is held (nothing reads a hovering pointer) and only the last of
// a frame's run of moves (the frame applies them all). Look next: CommandLine.cpp (where the
// window and the sim record), Replay.cpp.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

class Board;

namespace plumvale
{

struct Options;

class Recorder
{
  public:
    // Before the first scene is built (after the sim's opening clock steps): what the run
    // starts from. realTime: the window, whose frames last as long as they really take.
    void Begin(pv::Engine& engine, const Options& options, bool realTime);
    // The events the sim's inputs queued since before (the queue's length then) for the frame
    // about to run.
    void TakeQueued(const pv::Engine& engine, size_t before);
    // Inside a real-time frame, after the platform's events were read: those events, a pause
    // or resume, quitting, and a clock that moved other than with the frame's time.
    void TakePlatform(pv::Engine& engine, size_t before, bool pausedBefore);
    // The length of the next real-time frame, in whole microseconds (kept for the replay), at
    // most most seconds (a stall is not played out).
    float NextFrameLength(double realSeconds, double most = 0.1);
    // Before a real-time frame: whether the window holds its endless animations still, when that
    // changes (it follows the player's last input, which the replay does not read).
    void TakeHold(const pv::Engine& engine);
    // After every frame: a clock the sim's inputs set or moved; the level file of a new board.
    void AfterFrame(pv::Engine& engine);
    // Writes the recording with how the run ended, and the sim's reports of its moves and
    // boosters (reports: {"moves": ..., "boosters": ...}, either may be missing), which a replay
    // that ends the same prints again; false with error set when the file cannot be written.
    bool Write(pv::Engine& engine, const std::string& path, const nlohmann::json& reports,
               std::string& error) const;

  private:
    void Add(uint64_t frame, const std::string& event);
    void TakeEvents(const pv::Engine& engine, size_t before);
    void TakeClock(uint64_t frame, const pv::DateTime& start, int64_t offset);

    nlohmann::json head;
    std::vector<std::string> inputs;
    uint64_t lastEventFrame = UINT64_MAX;
    bool lastWasMove = false;
    bool held = false;
    bool holding = false; // the endless animations held still
    std::vector<std::pair<int64_t, int>> lengths; // real frame lengths in microseconds, run-length coded
    double lastReal = 0;
    pv::DateTime clockStart;
    int64_t clockOffset = 0;
    std::vector<std::pair<std::string, std::string>> levels; // level file as named, its digest
    pv::Handle<Board> board;
    bool firstBoard = true;
};

// The window's platform while a play is recorded: the real one's events go to the game as
// always, and to the recording.
class RecordingPlatform : public pv::PlatformBackend
{
  public:
    RecordingPlatform(pv::PlatformBackend& inner_, pv::Engine& engine_, Recorder& recorder_)
        : inner(inner_), engine(engine_), recorder(recorder_)
    {
    }
    void PollEvents() override;
    double RealSeconds() override { return inner.RealSeconds(); }

  private:
    pv::PlatformBackend& inner;
    pv::Engine& engine;
    Recorder& recorder;
};

// `plumvale replay FILE [--window]`: plays the recording again and prints what the recorded sim
// printed (its dumps; the state for a play recorded in the window). Status 1 when the file is
// not a recording or the replay ends otherwise than the recording did.
int RunReplay(const Options& options, std::ostream& out, std::ostream& err);

// The identity of this build: the executable's build id, as the linker wrote it.
std::string BuildId();

} // namespace plumvale
