// UiObjects.h: the user interface read from outside, as a player sees it: the active objects on
// the canvases with their rectangles on the 720 x 1280 reference screen (top-left origin, y down,
// the coordinates of `--tap`), the open dialogs, and the button a tap would press. `--dump ui`
// and `--press` stand on it. Look next: HeadlessInput.h.
#pragma once

#include <nlohmann/json_fwd.hpp>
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

// The `--dump ui` document:
//   {"objects": [{"name", "path", "text", "rect": [x, y, w, h], "interactable"}], "popups": [names]}
// objects: every active object on a canvas that shows a picture or a text or takes the pointer,
// depth first in sibling order; "path" is the names from the root joined by "/", "text" is there
// only for an object with a text, "interactable" says a handler there takes the pointer (a
// button: when it is interactable). popups: the open dialogs (Popup components), in tree order;
// a dialog that is closing is listed until it is gone.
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
