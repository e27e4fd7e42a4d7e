// BoardHooks.cpp: the stand-ins the match engine uses until the subsystems above it fill their
// hooks. Each does the least that keeps a move honest: no move is shown, no hint shows, no
// tutorial restricts the swap.
#include "match/BoardHooks.h"

BoardHooks::BoardHooks()
{
    DecreaseMoves = [](Board&, bool) {};
    FinalPopupOpened = [](const Board&) { return false; };

    HideHint = [](Board&) {};
    ShowHint = [](Board&) {};
    CheckHint = [](Board&) {};

    DestroyBoosterItems = [](Board&, Item&) {};

    HelpStep = [] { return 0; };
    HelpRunning = [] { return false; };
    HelpActive = [] { return false; };
    HelpShow = [] {};
    HelpHide = [] {};
    HelpHideOnSwapBack = [] {};
}

BoardHooks& BoardHooks::Installed()
{
    static BoardHooks installed;
    return installed;
}
