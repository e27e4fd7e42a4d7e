// HelpPopup.h: the controller of one tutorial overlay. An overlay is a small tree under the help
// object: a shade over the screen with a lit window over what the step is about (the cells of
// the guided swap, a booster's button), a panel with the step's words, the pointer (a hand that
// makes the swap, or an arrow that bobs over a button), and the Next and Skip buttons. The
// overlays are built by play/HelpOverlays.cpp; this class makes them act:
//
//   - Next, Skip and the shade hold the board's touch while they are pressed (the board ignores
//     the finger meanwhile); releasing Next opens the second overlay of levels 1 and 13,
//     releasing Skip ends the tutorial.
//   - The pointer moves in a loop from its start to its end once the overlay starts.
//   - A touch the step does not take (on the shade, or a refused drag, Help::Refused) plays the
//     pointer again from its start and makes the lit pieces pulse.
//   - An overlay that stays with an interface object (a begin booster of the level popup) goes
//     away when that object does.
//
// Look next: Help.h, play/HelpOverlays.h.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "presentation/AnimatedButton.h"

class HelpPopup : public pv::Component
{
  public:
    pv::Handle<pv::GameObject> arrow; // the pointer picture
    // The pointer's way, in the overlay's own units: a drag from arrowFrom to arrowTo played
    // again and again (the swap to make), or a bob between them (pointing at a button).
    pv::Vector3 arrowFrom, arrowTo;
    bool dragsArrow = false;
    std::vector<int> cells;            // the lit cells, by cell order; they pulse on a cue
    pv::Handle<pv::GameObject> window; // the lit window's frame, pulsed with them
    std::string anchor;                // the interface object the overlay stays with, if any

    void Start() override;
    void Update() override;

    // Keeps the overlay's content in the coordinates of the layer it was built for, wherever
    // the help object stands (the booster bar moves it over a button).
    void Place();

    void NextButtonDown();
    void NextButtonUp();
    void SkipButtonDown();
    void SkipButtonUp();
    void MaskDown();
    void MaskUp();

    // The cue after a touch the step does not take.
    void Replay();

    // The overlay a part of it belongs to.
    static HelpPopup* Of(const pv::GameObject* part);

  private:
    pv::Routine DragLoop();
    void StartPointer();
    bool anchorSeen = false;
};

// Next and Skip: pressable buttons that also report their release.
class HelpButton : public AnimatedButton
{
  public:
    enum class Kind
    {
        Next,
        Skip,
    };
    Kind kind = Kind::Next;
    void OnPointerDown() override;
    void OnPointerUp() override;
};

// The shade and the panel: they take the touches the step does not want.
class HelpMask : public pv::PointerHandler
{
  public:
    HelpMask() { receivesUpdates = false; }
    void OnPointerDown() override;
    void OnPointerUp() override;
};
