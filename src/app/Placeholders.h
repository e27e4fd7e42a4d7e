// Placeholders.h: the map before its subsystem fills it: it shows its name on its background and
// the back key quits. The start screen is presentation/SplashScene.h, the play scene board/PlayScene.h.
#pragma once

namespace plumvale
{
void RegisterPlaceholderScenes();
}
