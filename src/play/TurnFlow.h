// TurnFlow.h: the target slots as the turn flow, the obstacles and the collectibles count on
// them. The turn flow's own operations are Board's (board/Board.h), defined in TurnFlow.cpp.
#pragma once

#include <string>

#include "platform/Math.h"
#include "vocabulary/Enums.h"

class Board;
class LevelLoader;

// Target slots 1 to 4: the board's counter of a slot (null outside 1 to 4) and the colour, or
// collectible number, the level gives it.
int* CounterOf(Board& b, int slot);
int TargetColor(const LevelLoader& level, int slot);
// Lowers the first slot of the type (for cookies of the colour, for collectibles of the number)
// that still needs some; returns it, or 0 when none qualifies.
int LowerTarget(Board& b, TARGET_TYPE type, int color);
// A copy of the target's icon where the collected thing was, flying above the interface to the
// icon of the slot.
void SendFlying(Board& b, int slot, const char* name, const std::string& icon, pv::Vector3 at, float scale);
