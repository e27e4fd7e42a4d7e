// Tuning.h: the tuning values the match engine reads from the tuning record, with the tuning
// file's own values when no record exists (a bare engine in a benchmark). Look next:
// vocabulary/Configure.h.
#pragma once

#include "vocabulary/Configure.h"

namespace tuning
{

inline float SwapTime()
{
    return Configure::instance ? Configure::instance->swapTime : 0.2f;
}
inline float DestroyTime()
{
    return Configure::instance ? Configure::instance->destroyTime : 0.2f;
}
inline float DropTime()
{
    return Configure::instance ? Configure::instance->dropTime : 0.1f;
}
inline float ChangingTime()
{
    return Configure::instance ? Configure::instance->changingTime : 0.2f;
}
inline int ScoreItem()
{
    return Configure::instance ? Configure::instance->scoreItem : 10;
}
inline int FinishedScoreItem()
{
    return Configure::instance ? Configure::instance->finishedScoreItem : 60;
}
inline int EncouragingPopup()
{
    return Configure::instance ? Configure::instance->encouragingPopup : 3;
}
inline bool CheckSwap()
{
    return !Configure::instance || Configure::instance->checkSwap;
}

} // namespace tuning
