// TurnFlowHooks.h: the calls the turn flow makes into the services (the score server, the adverts).
// Each fills its hook when it registers; until then a hook is empty and the turn flow goes on
// without it. The hints and the tutorial are reached through the board's hooks (match/BoardHooks.h).
// Look next: TurnFlow.cpp, where they are called.
#pragma once

#include <functional>

class Board;

struct TurnFlowHooks
{
    // The upload of a won level's result to the score server (only when logged in).
    static inline std::function<void(Board&)> PostLevelScore;
    // The advert manager's interstitial, shown without a callback.
    static inline std::function<void()> ShowAdfull;
};
