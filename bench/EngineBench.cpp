// Engine benchmarks: headless frames and routines.
//   build/plumvale_bench --benchmark_filter=Engine
#include <benchmark/benchmark.h>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Tween.h"

using namespace pv;

// Builds the engine outside the timed loop and times only Step, with no object added by the
// benchmark, so the figure is a baseline for the frame benchmark below.
static void Engine_EmptyFrame(benchmark::State& state)
{
    Engine e;
    for (auto _ : state) e.Step();
}
BENCHMARK(Engine_EmptyFrame);

static void Engine_Frame1000AnimatedSprites(benchmark::State& state)
{
    Engine e;
    for (int k = 0; k < 1000; ++k)
    {
        GameObject* o = GameObject::Create("sprite");
        auto* s = o->AddComponent<SpriteRenderer>();
        s->picture = "Prefabs/Cookies/blue";
        // Lays the sprites over 9 x 9 places and starts again after 81, so they overlap: k = 100
        // lands at (1, 2).
        o->localPosition = {static_cast<float>(k % 9), static_cast<float>(k / 9 % 9), 0};
        // The loop count of -1 is meant to keep both tweens running, so later iterations carry the
        // same load as the first.
        Tweens::MoveTo(o, o->localPosition + Vector3{0, -1, 0}, 0.5f).SetLoops(-1, LoopType::PingPong);
        Tweens::ScaleTo(o, {1.2f, 1.2f, 1}, 0.3f).SetLoops(-1, LoopType::PingPong);
    }
    for (auto _ : state) e.Step();
}
BENCHMARK(Engine_Frame1000AnimatedSprites);

static Routine Tick()
{
    co_await WaitNextFrame();
}

static void Engine_Start10000RoutinesAndResumeThem(benchmark::State& state)
{
    Engine e;
    GameObject* owner = GameObject::Create("owner");
    struct Host : Component
    {
    };
    Host* host = owner->AddComponent<Host>();
    for (auto _ : state)
    {
        // Starting the routines is timed together with the Step that resumes them.
        for (int k = 0; k < 10000; ++k) host->StartCoroutine(Tick());
        e.Step(); // every routine resumes once and ends
    }
}
BENCHMARK(Engine_Start10000RoutinesAndResumeThem)->Unit(benchmark::kMillisecond);
