// BoardHooks.h: the calls the match engine makes into the subsystems built on top of it (the turn
// flow and top bar, obstacles, gingerbread and collectibles, hints, boosters, the tutorial). Each
// is named after the operation the game names and filled by the subsystem that owns it: its
// registration sets the member of BoardHooks::Installed(), and every board copies that set when
// it is made (tests change a board's own copy). Until a subsystem fills its hooks they do the least
// that keeps a move honest (see BoardHooks.cpp). Sounds are not hooks: the match engine calls the
// AudioManager directly. Look next: Cascade.cpp for where the settlement calls them.
#pragma once

#include <functional>
#include <vector>

#include "vocabulary/Enums.h"

class Board;
class Item;
class Node;

struct BoardHooks
{
    BoardHooks(); // the stand-ins

    // The set every new board starts from.
    static BoardHooks& Installed();

    // Boosters chosen before the level: placed when the board starts.
    std::function<void(Board&)> BeginBooster;

    // Turn flow: targets, score display, moves, the end of a turn.
    std::function<void(Board&, Item&)> CollectItem;
    std::function<void(Board&, int score)> UpdateProgressBar;
    std::function<void(Board&, int score)> UpdateScoreAmount;
    std::function<void(Board&, bool effect)> DecreaseMoves;
    std::function<bool(Board&)> IsLevelCompleted;
    std::function<void(Board&)> PreWinAutoPlay;
    // The end of the last move: win or lose popup.
    std::function<void(Board&)> WinOrLose;
    std::function<void(Board&)> ShowInspiringPopup;
    // The board has opened its final popup (a run of the command line may stop there).
    std::function<bool(const Board&)> FinalPopupOpened;

    // Obstacles.
    std::function<void(Node&)> WaffleExplode;
    std::function<void(Node&)> CageExplode;
    std::function<void(Board&, Item&)> DestroyMarshmallow;
    std::function<void(Board&, Item&)> DestroyChocolate;
    std::function<void(Board&, Item&)> DestroyRockCandy;
    std::function<bool(Board&)> CheckGenerateMarshmallow;

    // Gingerbread and collectibles.
    std::function<bool(Board&)> MoveGingerbread;
    std::function<bool(Board&)> GenerateGingerbread;
    std::function<bool(Board&)> CollectCollectible;
    std::function<std::vector<ITEM_TYPE>(Board&)> CheckGenerateCollectible;

    // Hints.
    std::function<void(Board&)> HideHint;
    std::function<void(Board&)> ShowHint;
    std::function<void(Board&)> CheckHint;

    // Boosters: an armed booster takes the pressed piece.
    std::function<void(Board&, Item&)> DestroyBoosterItems;

    // The tutorial object Help: its step, whether it runs (help), whether it is active, and its
    // Show, Hide and HideOnSwapBack.
    std::function<int()> HelpStep;
    std::function<bool()> HelpRunning;
    std::function<bool()> HelpActive;
    std::function<void()> HelpShow;
    std::function<void()> HelpHide;
    std::function<void()> HelpHideOnSwapBack;
};
