// Popup.h: what every dialog carries. Close plays the dialog's closing animation (when its
// animation controller is in "Open"), fades the dimming background out over 0.2 s and removes
// both after 0.5 s. Look next: PopupOpener.h opens dialogs, Dialogs.h builds them.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

class Popup : public pv::Component
{
public:
    Popup() { receivesUpdates = false; }
    pv::Color backgroundColor = pv::Color::Rgb8(10, 10, 10, 0.6f);
    pv::Handle<pv::GameObject> m_background; // the dimming object while the dialog is open

    void Open() {}
    void Close();
    // Close has been called: the dialog is on its way out.
    bool Closing() const { return closing; }

private:
    bool closing = false;
};
