// PlayRun.cpp: the play scene's registration, the command line's level choice and the dumps.
#include "app/PlayRun.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Dumps.h"
#include "app/Game.h"
#include "board/Board.h"
#include "board/Cage.h"
#include "board/Item.h"
#include "board/Node.h"
#include "board/PlayScene.h"
#include "board/Prefabs.h"
#include "board/Tile.h"
#include "board/Waffle.h"
#include "level/LevelLoader.h"
#include "match/Effects.h"
#include "meta/PlayPopups.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Pictures.h"
#include "platform/Scenes.h"
#include "platform/Storage.h"
#include "play/TurnFlow.h"
#include "play/HelpOverlays.h"
#include "play/PlayHud.h"
#include "play/TurnFlow.h"
#include "presentation/BackgroundMusic.h"
#include "presentation/Popup.h"
#include "services/WWWServer.h"

using namespace pv;
using nlohmann::json;

namespace plumvale
{

namespace
{

// Enters the play scene and reports on it. BuildPlay first lets TakeCommandLineLevel load the
// level named in the current options, then builds the board, the HUD and the overlays; a failed
// load goes to LevelUnavailable instead. This flag makes the options count once, until
// TakeCommandLineLevelAgain clears it. The dump fillers read LevelLoader and the Board found by
// name, and write nothing or defaults when those are absent. PlaySceneSettled looks at that same
// Board to tell whether play is at rest.
bool gCommandLineLevelTaken = false;

// Loads the level the command line chose, the first time the play scene is entered.
bool TakeCommandLineLevel()
{
    // True means that nothing stops the scene from being built. On later entries it comes back
    // without a load, so the loader keeps the level it already holds.
    if (gCommandLineLevelTaken) return true;
    // Set before the load, so a level that fails is not tried again on the next entry.
    gCommandLineLevelTaken = true;
    const Options& o = CurrentOptions();
    LevelLoader* loader = LevelLoader::instance;
    // Having no loader or no chosen level is not a failure here; BuildPlay then simply goes on
    // building.
    if (!loader || (!o.level && !o.levelFile)) return true;
    // A file wins over a number when both are set.
    if (o.levelFile)
    {
        loader->level = LevelNumberOfFile(*o.levelFile);
        return loader->LoadLevelFile(*o.levelFile);
    }
    // LevelFileOfBoard in Replay.cpp takes a stored 1 as classic play; the 0 marks this as a
    // numbered level, whatever the player data held before.
    PlayerPrefs::SetInt(LevelLoader::MODES, 0);
    loader->level = *o.level;
    return loader->LoadLevel(false);
}

// Headless runs stop with the loader's message; the window stays up on the map.
void LevelUnavailable()
{
    const Options& o = CurrentOptions();
    const std::string message =
        LevelLoader::instance ? LevelLoader::instance->loadFailure : "the level loader is missing";
    if (o.mode == Options::Mode::Sim || o.mode == Options::Mode::Shot)
        SetStartupFailure(message);
    else
        SceneManager::LoadScene(kMapScene);
}

void BuildPlay()
{
    MakeLongLivedObjects();
    // Checked before the board and HUD are made, so a refused level leaves just the long-lived
    // objects behind.
    if (!TakeCommandLineLevel())
    {
        LevelUnavailable();
        return;
    }
    BackgroundMusic::Make(); // every scene has its music object, which the music switch finds
    BuildPlayScene();
    GameObject* canvas = PlayHud::Build();
    // The settings button stays above the tutorial's shade: the player can always pause or leave.
    HelpOverlays::BuildPlayHelp(canvas);
    PlayPopups::BuildSettingsButton(canvas);
    // TakeCommandLineLevel may have returned true without loading anything, so the loader's own
    // message is looked at again once the scene is built.
    if (LevelLoader::instance && !LevelLoader::instance->loadFailure.empty()) LevelUnavailable();
}

Board* FindBoard()
{
    GameObject* o = GameObject::Find("Board");
    return o ? o->GetComponent<Board>() : nullptr;
}

// The cast to int lets enum lists and integer lists share one form: both are written as plain
// numbers.
template <class T> json Numbers(const std::vector<T>& list)
{
    json a = json::array();
    for (const T& v : list) a.push_back(static_cast<int>(v));
    return a;
}

void DumpLevel(Engine&, json& j)
{
    const LevelLoader* l = LevelLoader::instance;
    if (!l) return;
    j["level"] = l->level;
    j["column"] = l->column;
    j["row"] = l->row;
    j["moves"] = l->moves;
    j["tileLayerData"] = Numbers(l->tileLayerData);
    j["waffleLayerData"] = Numbers(l->waffleLayerData);
    j["itemLayerData"] = Numbers(l->itemLayerData);
    j["cageLayerData"] = Numbers(l->cageLayerData);
    j["names"] = l->names;
    j["usingCookies"] = Numbers(l->usingCookies);
    j["usingColors"] = l->usingColors;
    j["cookieWeight"] = l->cookieWeight;
    j["usingGingerbreads"] = Numbers(l->usingGingerbreads);
    j["gingerbreadWeight"] = l->gingerbreadWeight;
    j["gingerbreadMarkers"] = l->gingerbreadMarkers;
    j["maxGingerbread"] = l->maxGingerbread;
    // The three arrays must list the targets in the same order, since one index k picks the type,
    // amount and color; k = 0 writes target1Type, target1Amount and target1Color.
    const TARGET_TYPE types[] = {l->target1Type, l->target2Type, l->target3Type, l->target4Type};
    const int amounts[] = {l->target1Amount, l->target2Amount, l->target3Amount, l->target4Amount};
    const int colors[] = {l->target1Color, l->target2Color, l->target3Color, l->target4Color};
    for (int k = 0; k < 4; ++k)
    {
        const std::string slot = "target" + std::to_string(k + 1);
        j[slot + "Type"] = static_cast<int>(types[k]);
        j[slot + "Amount"] = amounts[k];
        j[slot + "Color"] = colors[k];
    }
    j["score1Star"] = l->score1Star;
    j["score2Star"] = l->score2Star;
    j["score3Star"] = l->score3Star;
    j["targetText"] = l->targetText;
    j["collectibleCollectColumnMarkers"] = l->collectibleCollectColumnMarkers;
    j["collectibleCollectNodeMarkers"] = l->collectibleCollectNodeMarkers;
    j["collectibleGenerateMarkers"] = l->collectibleGenerateMarkers;
    j["collectibleMaxOnBoard"] = l->collectibleMaxOnBoard;
    j["marshmallowMoreThanTarget"] = l->marshmallowMoreThanTarget;
    j["cake"] = l->cake;
}

// Without a board the keys are still written, with an empty "nodes" list. Replay.cpp compares a
// digest of this dump, so a change to its keys makes existing recordings differ.
void DumpBoard(Engine&, json& j)
{
    const Board* board = FindBoard();
    const LevelLoader* l = LevelLoader::instance;
    j["column"] = l ? l->column : 0;
    j["row"] = l ? l->row : 0;
    json nodes = json::array();
    if (board)
        for (const Handle<Node>& n : board->nodes)
        {
            // Empty handles are skipped, so a cell is known by its i and j and not by its place in
            // the list.
            if (!n) continue;
            const Item* item = n->item.Get();
            // An absent layer or piece is written as 0, the same number an enum value of 0 would
            // give.
            nodes.push_back({{"i", n->i},
                             {"j", n->j},
                             {"tile", n->tile ? static_cast<int>(n->tile->type) : 0},
                             {"waffle", n->waffle ? static_cast<int>(n->waffle->type) : 0},
                             {"item", item ? static_cast<int>(item->type) : 0},
                             {"color", item ? item->color : 0},
                             {"cage", n->cage ? static_cast<int>(n->cage->type) : 0},
                             {"next", item ? static_cast<int>(item->next) : 0}});
        }
    j["nodes"] = std::move(nodes);
}

// The board's turn state, counters, score, stars, target counters and armed booster.
void DumpTurn(Engine&, json& j)
{
    const Board* b = FindBoard();
    if (!b) return;
    j["state"] = static_cast<int>(b->state);
    j["lockSwap"] = b->lockSwap;
    j["moveLeft"] = b->moveLeft;
    j["dropTime"] = b->dropTime;
    j["score"] = b->score;
    j["star"] = b->star;
    j["target1Left"] = b->target1Left;
    j["target2Left"] = b->target2Left;
    j["target3Left"] = b->target3Left;
    j["target4Left"] = b->target4Left;
    j["destroyingItems"] = b->destroyingItems;
    j["droppingItems"] = b->droppingItems;
    j["flyingItems"] = b->flyingItems;
    j["matching"] = b->matching;
    j["showingInspiringPopup"] = b->showingInspiringPopup;
    j["movingGingerbread"] = b->movingGingerbread;
    j["generatingGingerbread"] = b->generatingGingerbread;
    j["skipGenerateGingerbread"] = b->skipGenerateGingerbread;
    j["skipGingerbreadCount"] = b->skipGingerbreadCount;
    // The armed in-play booster and the oven's first pick (its cell, -1 for none); the stocks
    // are the player data's.
    j["booster"] = static_cast<int>(b->booster);
    const Item* pick = b->ovenTouchItem.Get();
    // A pick that is on no node gives -1 too.
    j["ovenTouchItem"] = pick && pick->node ? pick->node->OrderOnBoard() : -1;
    // The dialog on top, if any: how a level ended shows as its final popup.
    if (const GameObject* canvas = GameObject::Find("Canvas"))
        for (const auto& child : canvas->Children())
            if (child->GetComponent<Popup>() && !child->IsRemoved()) j["popup"] = child->name;
}

} // namespace

// "12.json" gives 12 and "007.json" gives 7, while "0.json", "12b.json" and "1234567.json" give
// 999.
int LevelNumberOfFile(const std::string& path)
{
    const std::string stem = std::filesystem::path(path).stem().string();
    // The cap of six digits keeps std::stoi within the range of int, so it cannot throw.
    if (stem.empty() || stem.size() > 6 || stem.find_first_not_of("0123456789") != std::string::npos)
        return 999;
    const int n = std::stoi(stem);
    return n > 0 ? n : 999;
}

void TakeCommandLineLevelAgain()
{
    gCommandLineLevelTaken = false;
}

// Reads the file into a LevelDefinition of its own and not through the loader's instance, so the
// level the loader holds is left alone.
std::string PlayLevelFault(const Options& o)
{
    if (o.mode != Options::Mode::Play || !o.level) return {};
    const std::string number = std::to_string(*o.level);
    const std::string path = Pictures::AssetsDir() + "/" + LevelLoader::LevelResource(*o.level) + ".json";
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text) return "level " + number + " has no level file (" + path + ")";
    LevelDefinition level;
    std::string fault;
    if (!ReadLevelDocument(*text, LevelDefinition{}, level, fault))
        return "level " + number + " cannot be played: " + path + ": " + fault;
    return {};
}

void RegisterPlayRun()
{
    RegisterBoardPrefabs();
    RegisterMatchEffects();
    HelpOverlays::Register();
    PlayPopups::Register(kMapScene);
    SceneManager::Register(kPlayScene, BuildPlay);
    AddDumpFiller("level", DumpLevel);
    AddDumpFiller("board", DumpBoard);
    AddDumpFiller("state", DumpTurn);
}

Board* PlayBoard()
{
    return FindBoard();
}

bool PlaySceneSettled()
{
    // Asked every frame of a run: the board is looked up again only in a new scene (a new camera)
    // or while there is none.
    static Handle<Camera> sceneCamera;
    // Both handles last across calls: found saves the search by name, and sceneCamera tells
    // whether the scene it was found in is still the current one.
    static Handle<Board> found;
    Camera* camera = Camera::main();
    if (!found || sceneCamera.Get() != camera)
    {
        sceneCamera = Handle<Camera>(camera);
        found = Handle<Board>(FindBoard());
    }
    const Board* board = found.Get();
    // A board with no nodes has not built its grid yet and does not count, even if IsStill holds.
    return board && !board->nodes.empty() && board->IsStill();
}

} // namespace plumvale
