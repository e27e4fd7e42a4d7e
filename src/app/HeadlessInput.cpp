// HeadlessInput.cpp: the steps one after another, presses and taps through the pointer.
#include "app/HeadlessInput.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/UiObjects.h"
#include "board/Board.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "presentation/AnimatedButton.h"

using namespace pv;

namespace plumvale
{

namespace
{

// A press that finds no button looks again after this long, as the game polls its counters.
constexpr double kLookAgain = 0.1;

std::string Listed(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
    return list.empty() ? "none" : list;
}

} // namespace

HeadlessInput::HeadlessInput(const Options& options) : steps(options.inputs), moves(options.moves)
{
    for (const InputStep& s : steps)
        if (s.kind == InputStep::Kind::Press || s.kind == InputStep::Kind::Tap) fingers = true;
}

std::string HeadlessInput::CheckCells() const
{
    const std::string moved = moves.CheckCells();
    return moved.empty() ? HeadlessBooster::CheckCells(steps) : moved;
}

nlohmann::json HeadlessInput::MovesReport() const
{
    return moves.Report();
}

nlohmann::json HeadlessInput::BoostersReport() const
{
    return booster.Report();
}

bool HeadlessInput::HasBoosters() const
{
    for (const InputStep& s : steps)
        if (s.kind == InputStep::Kind::Booster) return true;
    return false;
}

double HeadlessInput::Seconds() const
{
    double seconds = 0;
    for (const InputStep& s : steps)
        if (s.kind == InputStep::Kind::Wait)
            seconds += s.seconds;
        else if (s.kind == InputStep::Kind::Press || s.kind == InputStep::Kind::Tap)
            seconds += kPressSeconds;
    return seconds;
}

void HeadlessInput::Begin(Engine& engine)
{
    current = 0;
    Start(engine);
}

void HeadlessInput::Next(Engine& engine)
{
    ++current;
    Start(engine);
}

// Makes the current step begin; clock steps, and waits of no time, are done at once.
void HeadlessInput::Start(Engine& engine)
{
    for (; current < steps.size(); ++current)
    {
        const InputStep& s = steps[current];
        phase = Phase::Waiting;
        startTime = nextLook = engine.time.time;
        button.Reset();
        clicked.reset();
        clickFrame = 0;
        auto* clock = dynamic_cast<VirtualClock*>(engine.clock.get());
        if (s.kind == InputStep::Kind::Clock && clock)
            clock->Set(s.clock);
        else if (s.kind == InputStep::Kind::AdvanceClock && clock)
            clock->Advance(static_cast<int64_t>(std::llround(s.seconds)));
        else if (s.kind == InputStep::Kind::Booster)
        {
            booster.Begin(s);
            break;
        }
        else if (s.kind != InputStep::Kind::Wait || s.seconds > 0)
            break;
    }
    moving = current < steps.size() && steps[current].kind == InputStep::Kind::Move;
    movesUntil = moving ? steps[current].move : 0;
}

void HeadlessInput::RefreshBoard(Engine& engine)
{
    if (!sceneLooked || sceneCamera.Get() != engine.mainCamera) LookForBoard(engine);
}

[[gnu::noinline]] void HeadlessInput::LookForBoard(Engine& engine)
{
    Camera* camera = engine.mainCamera;
    sceneLooked = true;
    sceneCamera = Handle<Camera>(camera);
    GameObject* o = GameObject::Find("Board");
    board = Handle<Board>(o ? o->GetComponent<Board>() : nullptr);
}

std::string HeadlessInput::Busy(const Engine& engine) const
{
    if (engine.time.frameCount == 0 || !engine.pendingScene.empty()) return "a scene is loading";
    if (!ScreenAtRest()) return "a scene is loading or a dialog opening or closing";
    const Board* b = board.Get();
    if (!b || b->IsStill()) return {};
    // Paused under a dialog (the settings, a popup of the turn) the board takes no swap, but the
    // dialog takes the finger.
    const bool idle = !b->nodes.empty() && b->destroyingItems == 0 && b->droppingItems == 0 &&
                      b->flyingItems == 0 && b->matching == 0;
    if (idle && b->state == GAME_STATE::OPENING_POPUP && DialogOpen()) return {};
    return "the board is not still";
}

bool HeadlessInput::Settled(const Engine& engine) const
{
    return fingers && Busy(engine).empty();
}

// A press on this frame and the release on the next, at a point of the reference screen.
void HeadlessInput::Tap(Engine& engine, Vector2 ref, AnimatedButton* pressed)
{
    Input::PushReference(PointerEvent::Type::Down, ref);
    Input::PushReference(PointerEvent::Type::Up, ref);
    releaseFrame = engine.time.frameCount + 1;
    phase = Phase::Released;
    startTime = engine.time.time; // the click has its own 10 seconds
    if (!pressed) return;
    button = Handle<AnimatedButton>(pressed);
    auto flag = std::make_shared<bool>(false);
    clicked = flag;
    pressed->AddListener([flag] { *flag = true; });
}

// Most frames of a script are a move's: they go straight to it, the other steps out of their way.
void HeadlessInput::BeforeFrame(Engine& engine)
{
    if (moving && sceneLooked)
        moves.BeforeFrame(board.Get());
    else
        OtherBeforeFrame(engine);
}

[[gnu::noinline]] void HeadlessInput::OtherBeforeFrame(Engine& engine)
{
    // Scenes change inside a frame: the look after the last one stands, but for the first.
    if (!sceneLooked) RefreshBoard(engine);
    if (Finished()) return;
    const InputStep& s = steps[current];
    if (s.kind == InputStep::Kind::Move)
    {
        moves.BeforeFrame(board.Get());
        return;
    }
    if (s.kind == InputStep::Kind::Booster)
    {
        booster.BeforeFrame(engine, board.Get());
        failure = booster.Failure();
        return;
    }
    if (phase != Phase::Waiting || !Busy(engine).empty()) return;
    if (s.kind == InputStep::Kind::Tap)
    {
        const Vector2 ref{s.x, s.y};
        auto* under = dynamic_cast<AnimatedButton*>(UiHandlerAt(ReferenceToUi(ref)));
        Tap(engine, ref, under && under->interactable ? under : nullptr);
    }
    else if (s.kind == InputStep::Kind::Press && engine.time.time + 1e-9 >= nextLook)
    {
        nextLook = engine.time.time + kLookAgain;
        if (AnimatedButton* b = PressableButton(s.name))
        {
            const Vector3 centre = b->gameObject->Position();
            Tap(engine, UiToReference({centre.x, centre.y}), b);
        }
    }
}

void HeadlessInput::AfterFrame(Engine& engine)
{
    RefreshBoard(engine);
    if (!moving)
    {
        OtherAfterFrame(engine);
        return;
    }
    moves.AfterFrame(board.Get());
    if (moves.Made() > movesUntil) Next(engine);
}

[[gnu::noinline]] void HeadlessInput::OtherAfterFrame(Engine& engine)
{
    if (Finished()) return;
    const InputStep& s = steps[current];
    const double spent = engine.time.time - startTime;
    switch (s.kind)
    {
        case InputStep::Kind::Move:
            return; // AfterFrame's own
        case InputStep::Kind::Booster:
            if (booster.AfterFrame(engine, board.Get())) Next(engine);
            if (failure.empty()) failure = booster.Failure();
            return;
        case InputStep::Kind::Wait:
            if (spent + 1e-9 >= s.seconds) Next(engine);
            return;
        case InputStep::Kind::Press:
        case InputStep::Kind::Tap:
            break;
        case InputStep::Kind::Clock:
        case InputStep::Kind::AdvanceClock:
            return; // done as they begin
    }
    if (phase == Phase::Released && engine.time.frameCount > releaseFrame)
    {
        // Done a frame after the click of the button under the finger (or once that button is
        // gone), when the game takes input again: what the click opened has opened, what it
        // closed has gone.
        if (!clickFrame && (!clicked || *clicked || !button)) clickFrame = engine.time.frameCount;
        if (clickFrame && engine.time.frameCount > clickFrame && Busy(engine).empty())
        {
            Next(engine);
            return;
        }
    }
    if (spent + 1e-9 < kPressSeconds) return;
    const std::string busy = Busy(engine);
    if (phase == Phase::Released && clicked && !*clicked && button)
        failure = s.option + ": the button was pressed but did not click within 10 seconds";
    else if (!busy.empty())
        failure = s.option + ": the game did not take input " + (phase == Phase::Released ? "again " : "") +
                  "within 10 seconds (" + busy + ")";
    else if (phase == Phase::Waiting)
        if (s.kind == InputStep::Kind::Press)
            failure = s.option + ": no active, interactable button named '" + s.name +
                      "' that a tap reaches appeared within 10 seconds (buttons a tap reaches now: " +
                      Listed(PressableButtonNames()) + ")";
}

void HeadlessInput::EndOfFrames(Engine& engine)
{
    if (Finished() || !failure.empty() || phase != Phase::Waiting) return;
    const InputStep& s = steps[current];
    if (s.kind == InputStep::Kind::Press)
        failure =
            s.option + ": the run's " + std::to_string(engine.time.frameCount) +
            " frames ended before a button named '" + s.name +
            "' that a tap reaches appeared (buttons a tap reaches now: " + Listed(PressableButtonNames()) +
            ")";
}

} // namespace plumvale
