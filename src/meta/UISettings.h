// UISettings.h: the settings button of the play scene. A press while the board waits for the
// player opens the settings popup and holds the board in OPENING_POPUP until it closes.
// Look next: UISettingsPopup.h, PlayPopups.h builds the button.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

class Board;
class PopupOpener;

class UISettings : public pv::Component
{
  public:
    UISettings() { receivesUpdates = false; }
    pv::Handle<Board> board;
    pv::Handle<PopupOpener> settingsPopup;

    void SettingsClick();
};
