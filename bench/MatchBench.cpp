// The match engine's hot paths on a full 9 x 9 board of six colours, headless: the board scan for
// lines, and the decision at the end of a swap. Figures and the commands are in bench/README.md.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "board/Board.h"
#include "board/Node.h"
#include "level/LevelLoader.h"
#include "match/Item.h"
#include "platform/Engine.h"
#include "platform/Storage.h"

namespace
{

// The 9 x 9 test level with its layers cleared: every cell a playable tile with a random piece of
// six colours, no waffles, cages, targets or special rules.
std::string PlainLevel()
{
    const std::string path = std::string(PLUMVALE_ASSETS_DIR) + "/../tests/level/fixtures/nine.json";
    nlohmann::json doc = nlohmann::json::parse(pv::ReadWholeFile(path).value_or("{}"));
    int light = 0, dark = 0, random = 0;
    for (auto& [id, tile] : doc["tilesets"][0]["tiles"].items())
    {
        const std::string image = tile["image"];
        const int gid = std::stoi(id) + 1;
        if (image.find("/light_tile.") != std::string::npos) light = gid;
        if (image.find("/dark_tile.") != std::string::npos) dark = gid;
        if (image.find("/random_item.") != std::string::npos) random = gid;
    }
    for (auto& layer : doc["layers"])
        for (int k = 0; k < 81; ++k)
        {
            const std::string name = layer["name"];
            int value = 0;
            if (name == "tile_layer") value = (k / 9 + k % 9) % 2 == 0 ? light : dark;
            if (name == "item_layer") value = random;
            layer["data"][static_cast<size_t>(k)] = value;
        }
    nlohmann::json& p = doc["properties"];
    p = {{"cookies", "1,1,1,1,1,1"},
         {"cookies_weight", "1,1,1,1,1,1"},
         {"moves", "1000000"},
         {"target_1", "1,1000000"},
         {"target_2", ""},
         {"target_3", ""},
         {"target_4", ""},
         {"score_1_star", "1000"},
         {"score_2_star", "2000"},
         {"score_3_star", "3000"},
         {"cake", "1"},
         {"target_text", "Score"}};
    return doc.dump();
}

// A headless game on the play scene with the plain level's board built.
struct BenchBoard
{
    pv::Engine engine;
    Board* board = nullptr;
    explicit BenchBoard(uint64_t seed = 1) : engine(Options(seed))
    {
        plumvale::RegisterGame();
        plumvale::MakeLongLivedObjects();
        LevelLoader::instance->level = 999;
        LevelLoader::instance->LoadLevelText(PlainLevel(), "plain 9 x 9");
        engine.LoadSceneNow(plumvale::kPlayScene);
        engine.Step();
        pv::GameObject* o = pv::GameObject::Find("Board");
        board = o ? o->GetComponent<Board>() : nullptr;
    }
    static pv::EngineOptions Options(uint64_t seed)
    {
        pv::EngineOptions o;
        o.seed = seed;
        return o;
    }
    Item* At(int i, int j) const { return board->GetNode(i, j)->item.Get(); }
};

void Match_GetMatchesFullBoard(benchmark::State& state)
{
    BenchBoard game;
    if (!game.board) return state.SkipWithError("no board");
    size_t found = 0;
    for (auto _ : state)
    {
        auto lists = game.board->GetMatches(FIND_DIRECTION::NONE, 3);
        found += lists.size();
        benchmark::DoNotOptimize(lists);
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(Match_GetMatchesFullBoard);

// The end of a swap that makes no line: the pieces trade cells, both cells are searched for a
// line, the pair is tested for a combination and the swap back starts. Putting the pieces back
// (and dropping the swap back's two animations) is part of each iteration.
void Match_SwapDecision(benchmark::State& state)
{
    BenchBoard game;
    if (!game.board) return state.SkipWithError("no board");
    // A horizontal pair whose swap makes no line.
    Item* a = nullptr;
    Item* b = nullptr;
    for (int i = 0; i < 9 && !a; ++i)
        for (int j = 0; j + 1 < 9 && !a; ++j)
        {
            Item* x = game.At(i, j);
            Item* y = game.At(i, j + 1);
            x->swapDirection = {-1, 0, 0};
            x->neighborNode = y->node;
            x->swapItem = y;
            x->SwapItem();
            const bool line = x->node->FindMatches(FIND_DIRECTION::NONE, 3)->size() ||
                              y->node->FindMatches(FIND_DIRECTION::NONE, 3)->size();
            x->SwapItemBack();
            x->Reset();
            if (!line) a = x, b = y;
        }
    if (!a) return state.SkipWithError("no swap without a line");
    for (auto _ : state)
    {
        a->swapDirection = {-1, 0, 0};
        a->neighborNode = b->node;
        a->swapItem = b;
        a->OnCompleteSwap(false);
        game.engine.tweens.Clear();
        a->SwapItemBack();
        a->Reset();
    }
}
BENCHMARK(Match_SwapDecision);

} // namespace
