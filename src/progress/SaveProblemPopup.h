// SaveProblemPopup.h: the dialog that tells the player, once a run, that progress cannot be
// saved and why ("the disk is full"). GameData opens it at the first calm screen after a save
// failed (never over a board in play, which takes no notice of dialogs).
// Look next: GameData.h, presentation/Dialogs.h.
#pragma once

#include <string>

namespace pv
{
class GameObject;
}

struct SaveProblemPopup
{
    static std::string Path() { return "Prefabs/Popups/SaveProblemPopup"; }
    // Opens the dialog on the user-interface layer with the reason in its message ("Message").
    static pv::GameObject* Open(const std::string& reason);
    // The reason a player reads for a system error number ("the disk is full").
    static std::string ReasonOf(int error);
};
