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
// A level file's number is its name when that is a number (a saved copy of level 12 is
// "12.json"), so the level's own rules apply to it; any other file plays as the try-out level 999.
int LevelNumberOfFile(const std::string& path);
// The play scene loads the command line's level only the first time it is entered; a run that
// builds a new game in the same process (the bot) asks for it again.
void TakeCommandLineLevelAgain();
// Why `play N` has no level to play (no file, or one that cannot be read), in one line; empty
// when it has one, or for any other command.
std::string PlayLevelFault(const Options& o);
// The play scene's board, or null.
Board* PlayBoard();
// The board has built its grid and is still: nothing moves, clears, falls or flies, and it waits
// for the player or has opened its final popup.
bool PlaySceneSettled();

} // namespace plumvale
