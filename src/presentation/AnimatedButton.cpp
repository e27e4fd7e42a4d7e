// AnimatedButton.cpp: press, animation and the delayed click.
#include "presentation/AnimatedButton.h"

#include "platform/Animator.h"
#include "platform/GameObject.h"

using namespace pv;

void AnimatedButton::Awake()
{
    receivesUpdates = false;
}

void AnimatedButton::OnPointerDown()
{
    if (interactable) Press();
}

void AnimatedButton::Press()
{
    if (!m_animator) m_animator = gameObject->GetComponent<Animator>();
    if (m_animator) m_animator->SetTrigger("Pressed");
    StartCoroutine(ClickLater());
}

Routine AnimatedButton::ClickLater()
{
    co_await WaitSeconds(0.1);
    InvokeOnClickAction();
}

void AnimatedButton::InvokeOnClickAction()
{
    // A copy: an action may change the list (or remove the button).
    const auto actions = m_OnClick;
    for (const auto& action : actions)
        if (action) action();
}
