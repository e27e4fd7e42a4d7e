// BoosterStock.h: the player's stock of a booster by its BOOSTER_TYPE, read from and saved to the
// player data through GameData's own getters and savers (each save rewrites the file at once).
// Look next: progress/GameData.h.
#pragma once

#include "vocabulary/Enums.h"

// 0 for NONE, an unknown type or no player data.
int BoosterStock(BOOSTER_TYPE type);
// Does nothing for NONE or an unknown type.
void SaveBoosterStock(BOOSTER_TYPE type, int stock);
