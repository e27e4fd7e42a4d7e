// Drawn frames of play: the 9 x 9 board of six colours played move after move through the pointer
// (random swaps the board takes, as in MovesBench.cpp), every frame drawn by the SDL software
// renderer into an offscreen 540 x 960 picture, as `plumvale shot` and a window without a
// graphics card draw. Each frame is timed whole, from the end of one drawing to the end of the
// next: input, updates, routines, animations, the draw list and the drawing. Figures and the
// command are in bench/README.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "BenchBoard.h"
#include "platform/SdlPixelDrawing.h"
#include "platform/SdlRenderer.h"
#include "support/Moves.h"

namespace
{

using Clock = std::chrono::steady_clock;

// Draws through the real renderer and notes how long each frame took since the last one drawn.
struct TimedFrames : pv::RenderBackend
{
    pv::SdlRenderer* inner = nullptr;
    Clock::time_point last;
    bool skipNext = true; // the first frame after the harness worked between frames is not a frame's time
    std::vector<double> millis;
    void Present(const pv::DrawList& list) override
    {
        inner->Present(list);
        const Clock::time_point now = Clock::now();
        if (!skipNext) millis.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        skipNext = false;
        last = now;
    }
};

double Percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[k];
}

void Draw_PlayFrames(benchmark::State& state)
{
    auto renderer = pv::SdlRenderer::Offscreen(540, 960);
    if (!renderer) return state.SkipWithError("no offscreen renderer");
    auto game = std::make_unique<BenchBoard>(1, true);
    if (!game->board) return state.SkipWithError("no board");
    game->board->moveLeft = 1 << 30;
    TimedFrames timed;
    timed.inner = renderer.get();
    game->engine.renderer = &timed;
    std::mt19937 choose(3);
    uint64_t boards = 1;
    auto move = [&]
    {
        std::vector<PlayerSwap> swaps = LegalSwaps(*game->board);
        if (swaps.empty())
        {
            game->engine.renderer = nullptr;
            game.reset();
            game = std::make_unique<BenchBoard>(++boards, true);
            game->board->moveLeft = 1 << 30;
            game->engine.renderer = &timed;
            swaps = LegalSwaps(*game->board);
        }
        const PlayerSwap s = swaps[choose() % swaps.size()];
        timed.skipNext = true;
        DragThroughPointer(game->engine, *game->board, s.i, s.j, s.direction);
        StepUntilStill(game->engine, *game->board, 60 * 120);
    };
    // The first moves draw every picture for the first time: not what a frame of play costs.
    for (int k = 0; k < 10; ++k) move();
    timed.millis.clear();
    for (auto _ : state) move();
    game->engine.renderer = nullptr;
    state.counters["frames"] = static_cast<double>(timed.millis.size());
    state.counters["p50_ms"] = Percentile(timed.millis, 0.50);
    state.counters["p99_ms"] = Percentile(timed.millis, 0.99);
    state.counters["max_ms"] = Percentile(timed.millis, 1.0);
}
BENCHMARK(Draw_PlayFrames)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace

namespace
{

// A burst's worth of small particles turned and scaled straight into a 540 x 960 picture, as the
// renderer draws them offscreen: 160 of them, 12 to 30 pixels wide, at every angle.
void Draw_TurnedParticles(benchmark::State& state)
{
    // An 18 x 18 disc, premultiplied, inside a clear border.
    std::vector<uint32_t> out(540 * 960, 0xff806040u), picture(20 * 20, 0);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 18; ++x)
            if ((x - 8.5) * (x - 8.5) + (y - 8.5) * (y - 8.5) < 64)
                picture[static_cast<size_t>((y + 1) * 20 + x + 1)] = 0xe0a85418u;
    const pv::PixelBuffer to{out.data(), 540, 960, 540 * 4}, from{picture.data() + 21, 18, 18, 20 * 4};
    const uint8_t tint[4] = {255, 255, 255, 200};
    std::mt19937 random(5);
    struct Particle
    {
        float x, y, size, degrees;
    };
    std::vector<Particle> burst(160);
    for (Particle& p : burst)
        p = {40 + static_cast<float>(random() % 460), 300 + static_cast<float>(random() % 500),
             12 + static_cast<float>(random() % 19), static_cast<float>(random() % 360)};
    for (auto _ : state)
        for (const Particle& p : burst)
            pv::DrawTurnedPicture(to, {0, 0, 540, 960}, from, p.x, p.y, p.size, p.size, p.degrees, false,
                                  tint);
    benchmark::DoNotOptimize(out.data());
}
BENCHMARK(Draw_TurnedParticles)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace
