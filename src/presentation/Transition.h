// Transition.h: the one way scenes change. LoadLevel fades a full-screen colour and the loading
// picture in over the first half of the duration, changes the scene, and fades them out over the
// second half, on a layer "TransitionCanvas" drawn above everything and made once for the run.
// The fade covers the screen's taps while it runs. Look next: SceneTransition.h.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

class Transition : public pv::Component
{
public:
    static pv::Handle<pv::GameObject> m_canvas; // the transition layer
    pv::Handle<pv::GameObject> m_overlay;       // "Background Layer" of this transition

    static void LoadLevel(const std::string& level, float duration, pv::Color color);

    // Registers the loading picture's template.
    static void RegisterTemplates();

private:
    pv::Routine Fade(std::string level, float duration, pv::Color color);
};
