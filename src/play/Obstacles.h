// Obstacles.h: the obstacles' part in the board's hooks: once installed, a clearing wears down
// the waffle under it and hits the blockers beside it, a cage breaks instead of its piece, and
// the refill keeps marshmallows coming. The operations themselves are Board's and Node's
// (board/Board.h, board/Node.h), defined in Obstacles.cpp.
#pragma once

// Fills the obstacle members of BoardHooks::Installed(); boards made afterwards use them.
void InstallObstacleHooks();
