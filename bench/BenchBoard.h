// BenchBoard.h: the benchmarks' board: the play scene headless on a full 9 x 9 board of six
// colours (the 9 x 9 test level with every cell a playable tile holding a random piece, and no
// waffles, cages, targets or special rules).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "app/Game.h"
#include "board/Board.h"
#include "board/Node.h"
#include "level/LevelLoader.h"
#include "board/Item.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Storage.h"

// The 9 x 9 test level with its layers cleared: every cell a playable tile with a random piece of
// six colours, no waffles, cages, targets or special rules.
inline std::string PlainLevel()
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
    // drawing: the frames are meant to be drawn (the cosmetic effects are simulated).
    explicit BenchBoard(uint64_t seed = 1, bool drawing = false) : engine(Options(seed, drawing))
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
    static pv::EngineOptions Options(uint64_t seed, bool drawing)
    {
        pv::EngineOptions o;
        o.seed = seed;
        o.drawing = drawing;
        return o;
    }
    Item* At(int i, int j) const { return board->GetNode(i, j)->item.Get(); }
};
