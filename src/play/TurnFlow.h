// TurnFlow.h: the turn flow's part in the board's hooks: once installed, the match engine's
// clearings count for targets and score, its moves reach the top bar and its cascades end the
// turn with the bonus phase, the win or the lose popup. The operations themselves are Board's
// (board/Board.h), defined in TurnFlow.cpp.
#pragma once

// Fills the turn-flow members of BoardHooks::Installed(); boards made afterwards use them.
void InstallTurnFlowHooks();
