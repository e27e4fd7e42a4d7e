// PopupOpener.cpp: opening a dialog.
#include "presentation/PopupOpener.h"

#include "platform/Render.h"
#include "platform/Scenes.h"
#include "platform/Tween.h"
#include "presentation/Popup.h"

using namespace pv;

void PopupOpener::Start()
{
    if (!m_canvas) m_canvas = Handle<GameObject>(GameObject::Find("Canvas"));
}

GameObject* PopupOpener::OpenPopup()
{
    GameObject* canvas = m_canvas ? m_canvas.Get() : GameObject::Find("Canvas");
    GameObject* popup = Templates::Instantiate(popupPrefab);
    popup->SetActive(true);
    popup->localScale = {0, 0, 1};
    if (canvas) popup->SetParent(canvas, false);

    auto* dialog = popup->GetComponent<Popup>();
    if (!dialog) dialog = popup->AddComponent<Popup>();

    // The dimming background: stretched over the whole layer, behind the dialog, taking the taps
    // meant for what lies under it.
    GameObject* background = GameObject::Create("PopupBackground", popup->Parent());
    auto* image = background->AddComponent<Image>();
    image->picture = kSolidPicture;
    image->color = dialog->backgroundColor.WithAlpha(0);
    image->size = {kReferenceWidth, kReferenceHeight};
    background->SetSiblingIndex(popup->GetSiblingIndex());
    Tweens::FadeTo(background, dialog->backgroundColor.a, 0.4f);
    dialog->m_background = Handle<GameObject>(background);
    return popup;
}
