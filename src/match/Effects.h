// Effects.h: the look of clearing. Bursts are pooled particle effects registered under the effect
// resources of Configure (crumbs of a piece's colour, a ring for bombs, sparkles for the rainbow,
// puffs, chunks and shards for blockers, crumbs and bits for waffles and cages); beams are stretched strips along a row, column or diagonal,
// made from the stripe animation resources and removed one second after they appear. Headless
// runs do not simulate particles, so effects cost almost nothing there. Look next: Destroy.cpp.
#pragma once

#include <string>

#include "platform/Math.h"

class Board;
class Item;

// The burst resources of colour 1 to 6 (empty for any other number).
const std::string& CookieExplosionPath(int color);
const std::string& BreakerExplosionPath(int color);
const std::string& ColRowBreakerPath(int color);
const std::string& ColumnBreakerAnimationPath(int color);
const std::string& BigColumnBreakerAnimationPath(int color);

// The bursts of the obstacles beyond the ones the game names: waffle crumbs as a layer comes
// off, candy-cane bits of a broken cage, crystal shards of a rock candy of colour 1 to 6.
const std::string& WaffleBurstPath();
const std::string& CageBurstPath();
const std::string& RockCandyShardsPath(int color);

// Places a pooled burst; nothing for an empty resource.
void SpawnEffect(const std::string& path, pv::Vector3 position);
// A beam of the stripe animation resource through the piece, along its column turned by
// rotation degrees (90: its row, 45 and -45: its diagonals), reaching the board's edges.
void SpawnBeam(Item& piece, const std::string& path, float rotation);

// Registers the bursts and beams (once per run).
void RegisterMatchEffects();
