// SceneTransition.h: a scene change set up on a screen (the target scene, how long, which colour),
// performed through Transition.LoadLevel. Look next: Transition.h.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

class SceneTransition : public pv::Component
{
public:
    SceneTransition() { receivesUpdates = false; }
    std::string scene;
    float duration = 1.0f;
    pv::Color color = pv::Color::black();

    void PerformTransition();
};
