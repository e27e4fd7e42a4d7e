// Placeholders.h: the scenes before their subsystems fill them: the map and the play scene show
// their names on their backgrounds, the back key on the map quits. The start screen is the real
// one (presentation/SplashScene.h).
#pragma once

namespace plumvale
{
void RegisterPlaceholderScenes();
}
