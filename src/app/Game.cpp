// Game.cpp: the registrations of all subsystems.
#include "app/Game.h"

#include "app/Placeholders.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "presentation/AudioManager.h"
#include "presentation/Transition.h"
#include "vocabulary/Configure.h"

#include <vector>

namespace plumvale
{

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
    static bool done = false;
    if (done) return;
    done = true;
    AddLongLivedMaker([] { pv::GameObject::Create("Configure")->AddComponent<Configure>(); });
    AddLongLivedMaker(MakeAudioManager);
    Transition::RegisterTemplates();
    RegisterPlaceholderScenes();
}

bool SceneSettled(pv::Engine& engine) { return engine.time.frameCount > 0; }

} // namespace plumvale
