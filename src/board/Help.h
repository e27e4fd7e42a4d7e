// Help.h: the tutorial of the first levels. One help object lives in the play scene and one on
// the map; the one of the scene shown is `instance`. It decides which overlay belongs to the
// current level and step, shows it under itself, hides it after the guided swap and ends the
// tutorial. The swap gate (match/Swap.cpp) reads `step`; the turn flow shows the next step while
// `help` is set. It sits beside the board because the swap, the turn flow and the map all
// consult it. Look next: Configure.h for the overlays' resource paths.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

class Help : public pv::Component
{
  public:
    static Help* instance;

    int step = 0;                       // the overlay within the level's sequence, from 0
    pv::Handle<pv::GameObject> current; // the overlay on screen, or none
    bool help = false;                  // the tutorial runs for this level
    bool onMap = false;                 // this one belongs to the map (begin-booster overlays)

    void Awake() override;
    void OnDestroy() override;

    // The overlay of (level, step) in the play scene; nothing once the first level is passed.
    void Show();
    // The begin-booster overlay of the level popup of levels 10, 20 and 23.
    void ShowOnMap();
    // After the guided swap.
    void Hide();
    // After a guided swap was moved back.
    void HideOnSwapBack();
    // Ends the tutorial for now and restarts the board's idle hint.
    void SelfDisactive();

    // Shows the overlay template at path under this object as the new current one, with its
    // display name; none when the path is empty.
    pv::GameObject* ShowOverlay(const std::string& path, const std::string& displayName);
};
