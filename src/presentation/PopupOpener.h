// PopupOpener.h: opens one dialog. OpenPopup copies the dialog's template (its copy is named after
// the template followed by "(Clone)") onto the user-interface layer at scale 0, for its opening
// animation to grow, and puts a dimming "PopupBackground" directly behind it that fades in over
// 0.4 s. Look next: Popup.h closes it.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

class PopupOpener : public pv::Component
{
public:
    std::string popupPrefab;              // the dialog's template path
    pv::Handle<pv::GameObject> m_canvas;  // the user-interface layer; "Canvas" when empty

    void Start() override;
    // Opens the dialog and returns its copy.
    pv::GameObject* OpenPopup();
};
