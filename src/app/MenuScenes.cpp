// MenuScenes.cpp: the start screen's and the map's registrations.
#include "app/MenuScenes.h"

#include <nlohmann/json.hpp>

#include "app/Dumps.h"
#include "app/Game.h"
#include "meta/MapScreen.h"
#include "platform/Scenes.h"
#include "meta/SplashScene.h"
#include "vocabulary/Configure.h"

using namespace pv;

namespace plumvale
{

namespace
{
// The lives are part of the player's state.
void DumpLives(Engine&, nlohmann::json& into)
{
    // Without a Configure object the two keys are left out, so a missing "life" means no lives
    // data, not zero lives.
    if (const Configure* lives = Configure::instance)
    {
        into["life"] = lives->life;
        into["timer"] = lives->timer;
    }
}
} // namespace

// Links the scenes by name: the start screen is given the map to go to and the map is given the
// play scene, whose builder RegisterPlayRun supplies.
void RegisterMenuScenes()
{
    SceneManager::Register(kStartScene,
                           []
                           {
                               MakeLongLivedObjects();
                               SplashScene::Build(kMapScene);
                           });
    MapScreen::Register(kPlayScene);
    SceneManager::Register(kMapScene,
                           []
                           {
                               MakeLongLivedObjects();
                               MapScreen::Build();
                           });
    // RegisterPlayRun adds a filler of its own for "state" as well, so the key names of the two
    // must stay distinct.
    AddDumpFiller("state", DumpLives);
}

} // namespace plumvale
