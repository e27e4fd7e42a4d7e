// PlayRun.h: the play scene as the command line runs it: the level chosen by `play N`,
// `--level N` or `--level-file PATH`, what a level that cannot be loaded does (sim and shot stop
// with the loader's message, the window goes to the map), the "level" and "board" dumps, and when
// a headless play run is settled.
#pragma once

class Board;

namespace plumvale
{

void RegisterPlayRun();
// The play scene's board, or null.
Board* PlayBoard();
// The board has built its grid and is still: nothing moves, clears, falls or flies, and it waits
// for the player or has opened its final popup.
bool PlaySceneSettled();

} // namespace plumvale
