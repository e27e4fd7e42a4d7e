// Engine.cpp: the frame and the engine's lifetime.
#include "platform/Engine.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/Scenes.h"

namespace pv
{

// Drives the game frame by frame and owns the order in which its parts run. Step moves time on,
// then goes through web answers, input, fixed steps, updates, routines, animations, drawing and
// removals, and changes scene last. The running engine is held in current: constructor and
// destructor nest it, while Step and LoadSceneNow set it for the length of a call. Dirty settings
// are flushed before drawing, at the end of a frame, on a pause change and on quitting.
void Engine::NoEngine()
{
    std::fputs("plumvale: no engine is running\n", stderr);
    std::abort();
}

RandomSource& Random::Source() { return Engine::Current().random; }
LogBook& Log::Book() { return Engine::Current().log; }

// Both generators come from the one seed, so a run can be repeated, but they start apart and
// drawing from one does not move the other.
Engine::Engine(EngineOptions options_)
    : options(std::move(options_)), random(options.seed), cosmeticRandom(options.seed ^ 0x5eedC0ffeeull)
{
    previous = current;
    current = this;
    // Step divides by fps, so zero or less must not get through.
    if (options.fps <= 0) options.fps = 60;
    data.SetFolder(options.dataDir);
    if (!options.dataDir.empty()) settings.Open(data.PathOf("settings.json"));
    if (options.virtualTime) clock = std::make_unique<VirtualClock>(options.virtualStart);
    else clock = std::make_unique<SystemClock>();
    audio = std::make_unique<RecordingAudio>();
}

// Routines stop before the objects they may use are cleared. The second StopAll catches those
// started during the clearing, and current changes last, so code run on the way out still finds
// this engine.
Engine::~Engine()
{
    scheduler.StopAll();
    world.Clear();
    tweens.Clear();
    scheduler.StopAll();
    if (settings.Dirty()) settings.Flush();
    current = previous;
}

void Engine::Step(float dt)
{
    Engine* saved = current;
    current = this;

    // Time.
    double frameLength = dt;
    // A dt of zero or less asks Step to find the length itself: 1/60 second at 60 fps on virtual
    // time or without a platform, otherwise the real time since the last frame.
    if (frameLength <= 0)
    {
        if (options.virtualTime || !platform) frameLength = 1.0 / options.fps;
        else
        {
            const double now = platform->RealSeconds();
            frameLength = now - time.realtime;
            if (frameLength > 0.1) frameLength = 0.1; // after a stall, do not jump the game forward
            if (frameLength < 0) frameLength = 0;
        }
    }
    const float frame = static_cast<float>(frameLength);
    time.time += frameLength;
    time.deltaTime = frame;
    time.realtime = (options.virtualTime || !platform) ? time.time : platform->RealSeconds();

    scheduler.now = time.time;
    scheduler.frame = static_cast<int64_t>(time.frameCount);

    // 0. Web answers, between the frames: a routine resumed here runs before this frame's input.
    http.Deliver();

    // 1. Input.
    if (platform) platform->PollEvents();
    input.BeginFrame();
    DispatchUiPointer();

    // 2. Fixed steps. A frame owes at most kMaxFixedSteps: after a stall, or below five frames a
    // second, the rest are dropped rather than caught up in a burst over the next frames.
    time.fixedAccumulator += frameLength;
    const double owedAtMost = kMaxFixedSteps * static_cast<double>(time.fixedDeltaTime);
    if (time.fixedAccumulator > owedAtMost + 1e-9)
    {
        if (!fixedStepsDropped)
        {
            fixedStepsDropped = true;
            log.Write("a frame owed more than " + std::to_string(kMaxFixedSteps) +
                      " fixed steps; the rest are dropped (this is logged once)");
        }
        time.fixedAccumulator = owedAtMost;
    }
    scheduler.fixedStepLength = time.fixedDeltaTime;
    // The tolerance lets a step run when rounding leaves the accumulator a hair short. It can then
    // end just below zero, which is why the animations below get it raised to at least 0.
    for (int steps = 0; steps < kMaxFixedSteps && time.fixedAccumulator + 1e-9 >= time.fixedDeltaTime;
         ++steps)
    {
        time.fixedAccumulator -= time.fixedDeltaTime;
        scheduler.fixedStep = static_cast<int64_t>(++time.fixedStepCount);
        world.FixedUpdateComponents();
        scheduler.ResumeDue(WaitKind::FixedStep);
        tweens.AdvanceFixed(time.fixedDeltaTime);
        scheduler.ResumeDue(WaitKind::FixedStepEnd);
    }

    // 3. Update, 4. routines, 5. animations.
    world.UpdateComponents();
    scheduler.ResumeDue(WaitKind::NextFrame);
    tweens.Advance(frame, std::max(0.0, time.fixedAccumulator));

    // 6. Drawing, of what is on disk already: a game killed while it is shown comes back with it.
    if (settings.Dirty()) settings.Flush();
    if (renderer)
    {
        BuildDrawList(drawList);
        renderer->Present(drawList);
    }

    // 7. End of frame routines, 8. removals and scene change.
    scheduler.ResumeDue(WaitKind::EndOfFrame);
    if (world.RemoveDue(time.time)) scheduler.StopOrphans();
    if (!pendingScene.empty())
    {
        std::string next;
        // Empties pendingScene before the change, so a scene asked for while the new one is being
        // built is kept for the end of the next frame.
        next.swap(pendingScene);
        ChangeScene(next);
    }
    // End of frame routines, removals and the scene change can alter settings after the flush made
    // before drawing.
    if (settings.Dirty()) settings.Flush();
    ++time.frameCount;
    current = saved;
}

// How long a caller may wait before the next Step has work. Anything that needs every frame gives
// 0; otherwise the earlier of the next wake and the next removal counts, so 12.5 at time 12 gives
// 0.5, and an overdue one gives 0.
double Engine::SecondsToNextWork() const
{
    if (tweens.Moving() > 0 || scheduler.WaitsForFrames() || !pendingScene.empty() || pressedHandler)
        return 0;
    const double due = std::min(scheduler.NextWake(), world.NextRemoval());
    return std::max(0.0, due - time.time);
}

// The name is looked up first, so an unknown one leaves the present scene standing. The old
// scene's routines are stopped before the new scene is built, and activeScene already has the new
// name by then.
void Engine::ChangeScene(const std::string& name)
{
    auto it = SceneRegistry().find(name);
    if (it == SceneRegistry().end())
    {
        log.Write("unknown scene " + name);
        return;
    }
    world.UnloadScene();
    scheduler.StopOrphans();
    activeScene = name;
    it->second();
}

void Engine::LoadSceneNow(const std::string& name)
{
    Engine* saved = current;
    current = this;
    ChangeScene(name);
    current = saved;
}

void Engine::Pause(bool pausedNow)
{
    platformPaused = pausedNow;
    ApplyPause();
}

// Holds are counted: after two holds and one release the game is still paused. A release without a
// hold leaves the count at 0.
void Engine::HoldPause(bool hold)
{
    pauseHolds = hold ? pauseHolds + 1 : std::max(0, pauseHolds - 1);
    ApplyPause();
}

void Engine::ApplyPause()
{
    const bool pausedNow = platformPaused || pauseHolds > 0;
    // Components hear of a pause only when the combined state changes, so a hold during a platform
    // pause sends nothing.
    if (paused == pausedNow) return;
    paused = pausedNow;
    world.BroadcastPause(pausedNow);
    if (settings.Dirty()) settings.Flush();
}

// Components are told first, so what they save on quitting is in the flush; the quit itself is
// only a flag.
void Engine::NotifyQuit()
{
    world.BroadcastQuit();
    if (settings.Dirty()) settings.Flush();
    quitRequested = true;
}

} // namespace pv
