// GingerbreadAndCollectibles.h: the gingerbread's and the collectibles' part in the board's
// hooks: once installed, gingerbread climbs and is born at the end of a move, the refill drops
// the collectibles the targets still want, and the cascade collects those that reach an exit.
// The operations themselves are Board's and Item's (board/Board.h, match/Item.h), defined in
// GingerbreadAndCollectibles.cpp.
#pragma once

// Fills the gingerbread and collectible members of BoardHooks::Installed(); boards made
// afterwards use them.
void InstallGingerbreadAndCollectibleHooks();
