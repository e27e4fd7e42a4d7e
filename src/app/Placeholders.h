// Placeholders.h: the start screen and the map before their subsystems fill them: each shows its name on its
// background; a tap on the start screen goes to the map, the back key on the map quits.
#pragma once

namespace plumvale
{
void RegisterPlaceholderScenes();
}
