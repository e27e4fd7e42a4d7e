// Game.h: the wiring of the game over the engine: every subsystem registers its scenes and
// templates here, and the app starts the first scene. Look next: CommandLine.h.
#pragma once

#include <string>

namespace pv
{
class Engine;
}

namespace plumvale
{

// Scene names, as the command line takes them.
inline constexpr const char* kStartScene = "start";
inline constexpr const char* kMapScene = "map";
inline constexpr const char* kPlayScene = "play";

// Registers every scene and template of the game (once per run).
void RegisterGame();

// The long-lived single instances (tuning, level loader, player data, sound, adverts) are made
// by every scene, first thing; a later copy removes itself. Subsystems add their maker here.
using LongLivedMaker = void (*)();
void AddLongLivedMaker(LongLivedMaker make);
void MakeLongLivedObjects();

// True once the running scene is settled enough for a headless run to stop: the board waits for
// the player or has opened its final popup, or, in a scene without a board, the scene has started.
bool SceneSettled(pv::Engine& engine);

} // namespace plumvale
