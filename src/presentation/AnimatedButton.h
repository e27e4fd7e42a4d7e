// AnimatedButton.h: a button that plays its pressed animation (the trigger "Pressed" of its
// animation controller) when the pointer goes down on it, and runs its click actions 0.1 s
// later, once per press. A button that is not interactable ignores presses.
// Look next: Dialogs.h builds buttons with their look and animation.
#pragma once

#include <functional>
#include <vector>

#include "platform/Input.h"

namespace pv
{
class Animator;
}

class AnimatedButton : public pv::PointerHandler
{
public:
    bool interactable = true;
    std::vector<std::function<void()>> m_OnClick;
    pv::Animator* m_animator = nullptr; // taken from the button's object when not set

    void Awake() override;
    void OnPointerDown() override;
    void Press();
    void InvokeOnClickAction();
    // Adds a click action.
    void AddListener(std::function<void()> action) { m_OnClick.push_back(std::move(action)); }

private:
    pv::Routine ClickLater();
};
