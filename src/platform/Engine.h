// Engine.h: the running game's engine: its world, routines, animations, input, services and
// backends, and the frame. The app drives it one frame at a time with Step(); nothing inside
// runs a loop of its own, blocks or sleeps.
//
// One frame, in this order: answers to web requests that have arrived resume the routines
// waiting for them; input is read; fixed steps run while the accumulator allows (ten at the
// most, the rest dropped), each running the components' FixedUpdate, then the routines waiting
// for a fixed step or for their seconds on the fixed clock, then the animations on the fixed
// clock, then the routines waiting for the end of a fixed step; components' Update; routines
// waiting for the next frame or for seconds resume; the other animations advance (those on the
// fixed clock are only shown where they stand by then); the settings that changed are flushed,
// so what is drawn is on disk before it is shown; drawing; routines waiting for the end of the
// frame resume; due removals and a pending scene change happen; settings that changed since are
// flushed, so a game killed between frames loses nothing.
//
// There is one engine at a time (Engine::Current), reached by the static facades (Time, Random,
// Log, Input, PlayerPrefs, SceneManager, Tweens, Application, Http).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Http.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Scheduler.h"
#include "platform/Storage.h"
#include "platform/Tween.h"
#include "platform/World.h"

namespace pv
{

class Camera;
class Canvas;
class SpriteMask;
class PointerHandler;

struct EngineOptions
{
    bool virtualTime = true;   // frames advance by exactly 1/fps; false: real time from the backend
    int fps = 60;
    uint64_t seed = 1;
    std::string dataDir;       // private data folder; empty: no files are written
    DateTime virtualStart{2026, 6, 1, 9, 0, 0}; // where the headless clock starts
    bool drawing = false;      // frames are drawn (window, pictures): cosmetic effects are simulated
};

struct TimeState
{
    double time = 0;          // time at the start of this frame, seconds since start
    float deltaTime = 0;      // length of this frame
    float fixedDeltaTime = 0.02f;
    double fixedAccumulator = 0;
    uint64_t frameCount = 0;  // frames completed
    uint64_t fixedStepCount = 0; // fixed steps begun
    double realtime = 0;      // real seconds since start (virtual runs: same as time)
};

// The platform side of the window: events in, real time out. Null in headless runs.
class PlatformBackend
{
public:
    virtual ~PlatformBackend() = default;
    // Reads pending events into the engine (pointer, back key, pause, resume, quit).
    virtual void PollEvents() = 0;
    virtual double RealSeconds() = 0;
};

class Engine
{
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Inline: nearly every facade call asks for it, many times a frame.
    static Engine& Current()
    {
        if (!current) [[unlikely]]
            NoEngine();
        return *current;
    }
    static bool HasCurrent() { return current != nullptr; }

    // Runs one frame. With virtual time the frame lasts exactly 1/fps (or dt when given).
    void Step(float dt = 0);
    void Steps(int frames) { for (int k = 0; k < frames; ++k) Step(); }
    // Loads the scene now, outside a frame (start-up and tests).
    void LoadSceneNow(const std::string& name);
    // The game asks to quit: components hear of it as of a quit from outside (they save).
    void Quit()
    {
        if (!quitRequested) NotifyQuit();
    }

    // How long the game can be left alone: 0 when the next frame has work (an animation runs, a
    // routine waits for a frame or a fixed step, a scene change or a press is under way), else the
    // seconds until a routine waiting for seconds or a delayed removal is due (infinity when none
    // is). Per-frame updates of components are not counted: a window at rest still looks in now
    // and then.
    double SecondsToNextWork() const;

    // Application notifications, raised by backends and tests.
    void Pause(bool paused);
    void NotifyQuit();
    // A screen of another application over the game (a full-screen advert) holds the game paused
    // while it is up: a resume from the platform meanwhile waits until every hold is released.
    void HoldPause(bool hold);
    // The platform's own pause (focus lost, minimised), without the holds.
    bool PlatformPaused() const { return platformPaused; }

    EngineOptions options;
    TimeState time;
    RandomSource random;
    RandomSource cosmeticRandom; // effects only: never touches the game's draws
    LogBook log;
    Scheduler scheduler;
    World world;
    TweenSystem tweens;
    InputState input;
    SettingsStore settings;
    DataFolder data;
    HttpService http;
    std::unique_ptr<ClockSource> clock;
    std::unique_ptr<AudioBackend> audio;
    RenderBackend* renderer = nullptr;
    PlatformBackend* platform = nullptr;

    // Engine-held state of the facades.
    Camera* mainCamera = nullptr;
    std::vector<TouchArea*> touchAreas; // in registration order; a removed one leaves a hole
    size_t touchAreaHoles = 0;
    std::vector<Canvas*> canvases;
    std::vector<Image*> images; // every image, in creation order; a removed one leaves a hole
    size_t imageHoles = 0;
    std::vector<SpriteMask*> masks;
    Handle<PointerHandler> pressedHandler;
    std::string activeScene;
    std::string pendingScene;
    bool quitRequested = false;
    bool paused = false;
    DrawList drawList;

private:
    void ChangeScene(const std::string& name);
    void ApplyPause();
    bool platformPaused = false;
    int pauseHolds = 0;
    static constexpr int kMaxFixedSteps = 10;
    bool fixedStepsDropped = false; // logged once
    Engine* previous = nullptr;
    static inline Engine* current = nullptr; // the running engine
    [[noreturn]] static void NoEngine();
};

inline Scheduler& CurrentScheduler() { return Engine::Current().scheduler; }

struct Time
{
    static float deltaTime() { return Engine::Current().time.deltaTime; }
    static double time() { return Engine::Current().time.time; }
    static float fixedDeltaTime() { return Engine::Current().time.fixedDeltaTime; }
    static uint64_t frameCount() { return Engine::Current().time.frameCount; }
    // Fixed steps begun since start: the clock of the game's rules.
    static uint64_t fixedStepCount() { return Engine::Current().time.fixedStepCount; }
};

struct Application
{
    static void Quit() { Engine::Current().Quit(); }
    static AudioBackend& Audio() { return *Engine::Current().audio; }
};

// Single instances: the first copy claims the slot and survives scene changes; a later copy
// created by re-entering a scene is switched off at once, never starts, and is removed at the end
// of the frame. Call in Awake; returns false for a later copy.
template <class T> bool ClaimSingleInstance(T* self)
{
    if (T::instance && T::instance != self)
    {
        Discard(self->gameObject);
        return false;
    }
    T::instance = self;
    DontDestroyOnLoad(self->gameObject);
    return true;
}
// Call in OnDestroy.
template <class T> void ReleaseSingleInstance(T* self)
{
    if (T::instance == self) T::instance = nullptr;
}

} // namespace pv
