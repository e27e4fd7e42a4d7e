// PlayHud.h: the play scene's user interface around the board, laid out in the 720 x 1280
// reference of the 9:16 picture (the engine letterboxes it into any window): the top bar (level,
// score, moves, the progress bar with its star marks, the cake), the target panel under it, the
// anchors in the world the collected pieces fly to, and the openers of every popup of a level,
// all handed to the board. The settings button is meta/PlayPopups.h's. Look next: UITop.h,
// UITarget.h, TurnPopups.h.
#pragma once

#include <string>

namespace pv
{
class GameObject;
}

struct PlayHud
{
    // Builds the interface of the play scene; the board must already be in the scene. Returns
    // the user-interface layer ("Canvas").
    static pv::GameObject* Build();

    // Pictures drawn as files under assets/ (tools/art/make_play_ui.py).
    static std::string MovesBadgePicture() { return "UI/moves_badge"; }
    static std::string ProgressTrackPicture() { return "UI/progress_track"; }
    static std::string ProgressFillPicture() { return "UI/progress_fill"; }
    static std::string StarEmptyPicture() { return "UI/star_empty"; }
    static std::string TickPicture() { return "UI/tick"; }
};
