// HeadlessInput.h: the inputs of `sim` and `shot`, played in the order the command line gives
// them, the way a player's fingers would: swaps (HeadlessMoves.h), boosters from the bar
// (HeadlessBooster.h), presses of buttons by name and taps go through the engine's pointer input,
// as presses and releases at a screen point; waits let virtual time run; clock steps set or move
// the local clock the game reads.
//
// A move or a booster waits until the board is still and waits for the player. A press or a tap
// waits until the game takes input: no scene is loading, no dialog is opening or closing, and the
// board, if the scene has one, is still or paused under a dialog. It is a press on one frame and
// a release on the next; when it lands on a button, the step ends a frame after that button's
// click (an AnimatedButton clicks 0.1 s after its press, a ScrolledButton on its release), once
// the game takes input again, so what the click opens has opened and what it closes has gone.
// A wait starts as soon as the step before it is done, and clock steps act at once; clock steps
// at the start act before the first scene is built, so the game reads them from its first frame.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessBooster.h"
#include "app/HeadlessMoves.h"
#include "platform/GameObject.h"

class AnimatedButton;
class Board;

namespace pv
{
class Camera;
class Engine;
} // namespace pv

namespace plumvale
{

class HeadlessInput
{
  public:
    // How long a press looks for its button before the run fails.
    static constexpr double kPressSeconds = 10;

    explicit HeadlessInput(const Options& options);

    // A move or a booster naming a cell outside the loaded level's board; empty when all are inside.
    std::string CheckCells() const;
    // Before the first scene is built.
    void Begin(pv::Engine& engine);
    void BeforeFrame(pv::Engine& engine);
    void AfterFrame(pv::Engine& engine);
    // The run was given a fixed number of frames and they are over.
    void EndOfFrames(pv::Engine& engine);
    // Every input is made (and the last move's board is still again).
    bool Finished() const { return current >= steps.size(); }
    // A run with presses or taps has settled once the game takes input again, a board paused
    // under a dialog included; other runs settle as the scene does (Game.h's SceneSettled).
    bool Settled(const pv::Engine& engine) const;
    // Why the run cannot go on (a button that never appeared); empty while it can.
    const std::string& Failure() const { return failure; }
    // The virtual seconds the inputs need at most, beyond the run's usual bound.
    double Seconds() const;
    nlohmann::json MovesReport() const;
    // The same as text, nested depth levels in (HeadlessMoves::WriteReport).
    void WriteMovesReport(std::string& out, int depth) const { moves.WriteReport(out, depth); }
    // What became of each --booster step; nothing when there was none.
    nlohmann::json BoostersReport() const;
    bool HasBoosters() const;

  private:
    enum class Phase
    {
        Waiting,  // for the game to take input, or a press for its button
        Released, // the press and release are queued; for the click, if a button was under them
    };
    void Next(pv::Engine& engine);
    void Start(pv::Engine& engine);
    // Why the game does not take input now; empty when it does.
    std::string Busy(const pv::Engine& engine) const;
    void Tap(pv::Engine& engine, pv::Vector2 ref, AnimatedButton* button);
    // The frames of the steps other than a move.
    void OtherBeforeFrame(pv::Engine& engine);
    void OtherAfterFrame(pv::Engine& engine);
    // Looks for the board again once the scene has changed.
    void RefreshBoard(pv::Engine& engine);
    void LookForBoard(pv::Engine& engine);

    std::vector<InputStep> steps;
    bool fingers = false; // a press or a tap among the steps
    HeadlessMoves moves;
    HeadlessBooster booster; // the current --booster step
    size_t current = 0;
    bool moving = false;   // the current step is a move
    size_t movesUntil = 0; // its index among the moves: it is done once the moves made pass it
    Phase phase = Phase::Waiting;
    double startTime = 0;              // when the current step began, or its press was made
    double nextLook = 0;               // when a press looks for its button again
    uint64_t releaseFrame = 0;         // the frame whose input holds the release
    pv::Handle<AnimatedButton> button; // the button under the current tap
    std::shared_ptr<bool> clicked;     // set by the button's click
    uint64_t clickFrame = 0;           // the frame after which the click was seen
    std::string failure;

    // The scene's board, found once a scene: a new main camera means a new scene.
    bool sceneLooked = false;
    pv::Handle<pv::Camera> sceneCamera;
    pv::Handle<Board> board;
};

} // namespace plumvale
