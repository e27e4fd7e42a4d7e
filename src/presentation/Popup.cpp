// Popup.cpp: closing a dialog.
#include "presentation/Popup.h"

#include "platform/Animator.h"
#include "platform/Tween.h"
#include "platform/World.h"

using namespace pv;

void Popup::Close()
{
    closing = true;
    if (auto* animator = gameObject->GetComponent<Animator>(); animator && animator->IsInState("Open"))
        animator->Play("Close");
    if (GameObject* background = m_background.Get())
    {
        Tweens::FadeTo(background, 0, 0.2f);
        Destroy(background, 0.5);
    }
    Destroy(gameObject, 0.5);
}
