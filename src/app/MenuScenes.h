// MenuScenes.h: the scenes around the play scene: the start screen (meta/SplashScene.h)
// and the level map (meta/MapScreen.h), with the lives in the state dump. The play scene is
// app/PlayRun.h.
#pragma once

namespace plumvale
{
void RegisterMenuScenes();
}
