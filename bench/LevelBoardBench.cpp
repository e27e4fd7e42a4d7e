// Loading a 9 x 9 level and building its board, headless: the work done when the play scene
// starts. Figures and the command are in bench/README.md.
#include <benchmark/benchmark.h>

#include "app/Game.h"
#include "board/Board.h"
#include "level/LevelLoader.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Storage.h"

// A 9 x 9 level with every cell layer, fixed pieces, random pieces and a hole.
static const std::string kLevelPath = std::string(PLUMVALE_ASSETS_DIR) + "/../tests/level/fixtures/nine.json";

// Runs the game's long-lived objects in a headless engine, with the level read once from disk.
struct BenchGame
{
    pv::Engine engine;
    std::string text;
    BenchGame()
    {
        plumvale::RegisterGame();
        plumvale::MakeLongLivedObjects();
        text = pv::ReadWholeFile(kLevelPath).value_or("");
        LevelLoader::instance->level = 999; // chosen, so the board does not load a level of its own
    }
    bool Load(benchmark::State& state)
    {
        if (LevelLoader::instance->LoadLevelText(text, kLevelPath)) return true;
        state.SkipWithError(LevelLoader::instance->loadFailure.c_str());
        return false;
    }
    Board* Build()
    {
        Board* board = pv::GameObject::Create("Board")->AddComponent<Board>();
        board->GenerateBoard();
        benchmark::DoNotOptimize(board->nodes.data());
        return board;
    }
    void Remove(benchmark::State& state, Board* board)
    {
        state.PauseTiming();
        engine.world.RemoveNow(board->gameObject);
        state.ResumeTiming();
    }
};

static void LoadLevelAndBuildBoard(benchmark::State& state)
{
    BenchGame game;
    for (auto _ : state)
    {
        if (!game.Load(state)) break;
        game.Remove(state, game.Build());
    }
}
BENCHMARK(LoadLevelAndBuildBoard)->Unit(benchmark::kMicrosecond);

static void LoadLevel(benchmark::State& state)
{
    BenchGame game;
    for (auto _ : state)
        if (!game.Load(state)) break;
}
BENCHMARK(LoadLevel)->Unit(benchmark::kMicrosecond);

static void BuildBoard(benchmark::State& state)
{
    BenchGame game;
    if (!game.Load(state)) return;
    for (auto _ : state) game.Remove(state, game.Build());
}
BENCHMARK(BuildBoard)->Unit(benchmark::kMicrosecond);
