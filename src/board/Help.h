// Help.h: the tutorial of the first levels. One help object lives in the play scene and one on
// the map; the one of the scene shown is `instance`. It decides which overlay belongs to the
// current level and step, shows it under itself, hides it after the guided swap and ends the
// tutorial. The swap gate (match/Swap.cpp) asks it for the guided swap of the step shown; the
// turn flow shows the next step while `help` is set. It sits beside the board because the swap,
// the turn flow, the booster bar and the map all consult it. Look next: HelpPopup.h for the
// overlay's own controller, play/HelpOverlays.h for the overlays, Configure.h for their paths.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "vocabulary/Enums.h"

class Item;

class Help : public pv::Component
{
  public:
    static Help* instance;

    int step = 0;                       // the overlay within the level's sequence, from 0
    pv::Handle<pv::GameObject> current; // the overlay on screen, or none
    bool help = false;                  // the tutorial runs for this level
    bool onMap = false;                 // this one belongs to the map (begin-booster overlays)

    // The one swap a tutorial step accepts: the piece of cell order1 moved in direction1, or the
    // same swap started from the other piece.
    struct GuidedSwap
    {
        int level, step, order1;
        SWAP_DIRECTION direction1;
        int order2;
        SWAP_DIRECTION direction2;
    };
    // The guided swap of a level's step; null when the step accepts any swap.
    static const GuidedSwap* Guided(int level, int step);
    // Whether the level has overlays in the play scene.
    static bool HasSteps(int level);

    void Awake() override;
    void OnDestroy() override;

    // The overlay of (level, step) in the play scene. Nothing once the player has passed the
    // level; the tutorial ends when the level's sequence is over.
    void Show();
    // The begin-booster overlay of the level popup of levels 10, 20 and 23.
    void ShowOnMap();
    // After the guided swap.
    void Hide();
    // After a guided swap was moved back.
    void HideOnSwapBack();
    // Ends the tutorial for now and restarts the board's idle hint.
    void SelfDisactive();
    // A drag the step does not accept: the piece shakes and the overlay shows its swap again.
    void Refused(Item& piece);

    // Shows the overlay template at path under this object as the new current one, with its
    // display name; none when the path is empty.
    pv::GameObject* ShowOverlay(const std::string& path, const std::string& displayName);
};
