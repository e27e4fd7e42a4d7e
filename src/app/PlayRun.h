// PlayRun.h: the play scene as the command line runs it: the level chosen by `play N`,
// `--level N` or `--level-file PATH`, what a level that cannot be loaded does (sim and shot stop
// with the loader's message, the window goes to the map), the "level" and "board" dumps, and when
// a headless play run is settled.
#pragma once

namespace plumvale
{

void RegisterPlayRun();
// The board has built its grid.
bool PlaySceneSettled();

} // namespace plumvale
