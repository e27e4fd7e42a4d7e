// ScrolledButton.cpp: sink on press, act on release.
#include "presentation/ScrolledButton.h"

#include "platform/Animator.h"
#include "platform/GameObject.h"

using namespace pv;

// The press only plays the animation and the release only runs the click action, so each handler
// tests interactable for itself and keeps no state about the other.
void ScrolledButton::OnPointerDown()
{
    if (!interactable || !pressAnimation) return;
    if (!m_animator) m_animator = gameObject->GetComponent<Animator>();
    if (m_animator && m_animator->enabled) m_animator->SetTrigger("Pressed");
}

void ScrolledButton::OnPointerClick()
{
    if (interactable) InvokeOnClickAction();
}
