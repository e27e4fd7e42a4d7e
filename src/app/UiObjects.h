// UiObjects.h: the user interface read from outside, as a player sees it: the active objects on
// the canvases with their rectangles on the 720 x 1280 reference screen (top-left origin, y down,
// the coordinates of `--tap`), the open dialogs, and the button a tap would press. `--dump ui`
// and `--press` stand on it. Look next: HeadlessInput.h.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

class AnimatedButton;

namespace pv
{
class GameObject;
}

namespace plumvale
{

// An object's picture (or, without one, its line of text) on the reference screen: x, y its
// top-left corner, y down. A text that does not wrap has no known width: w is 0 and x its anchor.
pv::Rect ScreenRect(const pv::GameObject& o);

// Where a text's letters fall on the reference screen (x, y its top-left corner), measured with
// the game's font as the renderer draws it (estimated without the font); nothing for a text that
// is not drawn (empty, transparent, or too small to see).
std::optional<pv::Rect> TextExtent(const pv::GameObject& o);

// The `--dump ui` document:
//   {"objects": [{"name", "path", "text", "rect": [x, y, w, h], "extent": [x, y, w, h],
//                 "interactable", "raycastTarget", "scrolls", "rotation"}],
//    "popups": [names], "board": [x, y, w, h]}
// objects: every active object on a canvas that shows a picture or a text or takes the pointer,
// depth first in sibling order; "path" is the names from the root joined by "/", "text" is there
// only for an object with a text, "extent" for a text that is drawn (TextExtent), "interactable"
// says a handler there takes the pointer (a button: when it is interactable), "raycastTarget"
// (only when true) that its picture catches taps, so none reach what lies under it, "scrolls"
// (only when true) that it lies on a strip the player drags, "rotation" (only when turned) its
// angle in degrees, counter-clockwise: the rectangles are those of the object unturned.
// popups: the open dialogs (Popup components) and the tutorial's overlay on screen (its
// HelpPopup: a modal layer of its own), in tree order; a dialog that is closing is listed until
// it is gone. board: the board's playable cells on the reference screen, in play.
nlohmann::json DumpUi();

// No scene transition is running and every dialog on a canvas stands at its full size, none
// opening or closing. Looks at the canvases' own children only, where dialogs open.
bool ScreenAtRest();
// A dialog is open on a canvas.
bool DialogOpen();

// The first active, interactable button named name, in tree order, that a tap on its centre
// reaches (no dialog or other picture over it); null when there is none.
AnimatedButton* PressableButton(const std::string& name);
// The names of the buttons a tap could press now, each once, for messages.
std::vector<std::string> PressableButtonNames();

} // namespace plumvale
