// Game.cpp: the registrations of all subsystems.
#include "app/Game.h"

#include "app/Dumps.h"
#include "app/MenuScenes.h"
#include "app/PlayRun.h"
#include "level/LevelLoader.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "presentation/AudioManager.h"
#include "presentation/Transition.h"
#include "progress/GameData.h"
#include "progress/InitialPrefs.h"
#include "services/AdmobManager.h"
#include "services/HouseSocialNetwork.h"
#include "services/HouseStore.h"
#include "services/Services.h"
#include "services/WWWServer.h"
#include "vocabulary/Configure.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace plumvale
{

// Collects the functions that make the long-lived objects and wires the subsystems into the game.
// RegisterGame fills the list and also installs the dump filler, templates, services and scenes;
// MakeLongLivedObjects then runs the makers in the order they were added. Registration therefore
// has to come first, since makers run from an empty list create nothing.
static std::vector<LongLivedMaker>& Makers()
{
    static std::vector<LongLivedMaker> m;
    return m;
}

void AddLongLivedMaker(LongLivedMaker make) { Makers().push_back(make); }

void MakeLongLivedObjects()
{
    for (LongLivedMaker make : Makers()) make();
}

void RegisterGame()
{
    // The lists only grow, so without this guard a second call would append the makers again and
    // each object would be created twice per pass.
    static bool done = false;
    if (done) return;
    done = true;
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // LongLivedMaker.
    AddLongLivedMaker([] { pv::GameObject::Create("Configure")->AddComponent<Configure>(); });
    AddLongLivedMaker([] { pv::GameObject::Create("GameData")->AddComponent<GameData>(); });
    AddLongLivedMaker([] { pv::GameObject::Create("InitialPrefs")->AddComponent<InitialPrefs>(); });
    AddDumpFiller("state", [](pv::Engine&, nlohmann::json& into) {
        // A dump can be asked for while no GameData exists; its fields are then left out.
        if (GameData::instance) GameData::instance->AddToDump(into);
    });
    AddLongLivedMaker(MakeAudioManager);
    Transition::RegisterTemplates();
    AddLongLivedMaker([] { pv::GameObject::Create("LevelLoader")->AddComponent<LevelLoader>(); });
    AddLongLivedMaker(MakeWWWServer); // a scene object of every scene, not carried across
    AddLongLivedMaker(MakeAdmobManager);
    Services::Install(std::make_unique<ServerScoreUpload>());
    Services::Install(MakeHouseStore()); // this machine has no store of its own
    // Our own stand-in; its settings (the graph service's address) are read at the first request.
    Services::Install(std::make_unique<HouseSocialNetwork>());
    RegisterMenuScenes();
    RegisterPlayRun();
}

bool SceneSettled(pv::Engine& engine)
{
    if (engine.activeScene == kPlayScene) return PlaySceneSettled();
    return engine.time.frameCount > 0;
}

} // namespace plumvale
