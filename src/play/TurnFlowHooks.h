// TurnFlowHooks.h: the calls the turn flow makes into parts of the game that are built after it
// (the hints, the tutorial overlay, the score server, the adverts). Each part fills its hook when
// it registers; until then a hook is empty and the turn flow goes on without it.
// Look next: TurnFlow.cpp, where they are called.
#pragma once

#include <functional>

class Board;

struct TurnFlowHooks
{
    // The idle-hint check that starts when the player's turn begins.
    static inline std::function<void(Board&)> CheckHint;
    // The tutorial overlay: whether the level has tutorial steps (its `help` flag), and Show(),
    // which presents the next step.
    static inline std::function<bool()> HelpIsSet;
    static inline std::function<void()> HelpShow;
    // The upload of a won level's result to the score server (only when logged in).
    static inline std::function<void(Board&)> PostLevelScore;
    // The advert manager's interstitial, shown without a callback.
    static inline std::function<void()> ShowAdfull;
};
