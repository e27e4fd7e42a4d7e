// HelpOverlays.h: the tutorial's overlays and the help objects of the play scene and the map.
// Each overlay is a template under the path its tutorial accessor names (Configure::HelpStep,
// Configure::HelpBeginStep), built when the step is shown, so it is laid out over what it
// teaches: the two cells of the step's guided swap, the booster button the bar put the help
// object over, a begin booster of the level popup, or the top of the board for a lesson that
// lets the player play on. Every overlay has a panel with a ribbon title, the step's words and
// often a small picture of pieces; the steps that wait for one action shade the rest of the
// screen. Look next: board/HelpPopup.h (how an overlay acts), board/Help.h (which one shows).
#pragma once

#include <string>

namespace pv
{
class GameObject;
}
class Help;

struct HelpOverlays
{
    // Registers every overlay (once per run).
    static void Register();
    // The play scene's help object, the last of the interface so its overlays lie over it; its
    // tutorial runs on the levels that have overlays.
    static Help* BuildPlayHelp(pv::GameObject* canvas);
    // The map's help object, for the begin-booster overlays over the level popup.
    static Help* BuildMapHelp(pv::GameObject* canvas);

    // Pictures drawn as files under assets/ (tools/art/make_help_art.py).
    static std::string HandPicture() { return "Prefabs/PlayScene/Help/hand"; }
    static std::string ArrowPicture() { return "Prefabs/PlayScene/Help/arrow"; }
};
