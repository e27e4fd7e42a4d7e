// PlayRun.h: the play scene as the command line runs it: the level chosen by `play N`,
// `--level N` or `--level-file PATH`, what a level that cannot be loaded does (`play N` is refused
// before the window opens; sim and shot stop with the loader's message; should a level still fail
// in the window, it goes to the map), the "level" and "board" dumps, and when a headless play run
// is settled.
#pragma once

#include <string>

class Board;

namespace plumvale
{

struct Options;

void RegisterPlayRun();
// Why `play N` has no level to play (no file, or one that cannot be read), in one line; empty
// when it has one, or for any other command.
std::string PlayLevelFault(const Options& o);
// The play scene's board, or null.
Board* PlayBoard();
// The board has built its grid and is still: nothing moves, clears, falls or flies, and it waits
// for the player or has opened its final popup.
bool PlaySceneSettled();

} // namespace plumvale
