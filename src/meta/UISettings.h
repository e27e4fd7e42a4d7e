// UISettings.h: the settings button of the play scene. A press while the board waits for the
// player opens the settings popup and holds the board in OPENING_POPUP until it closes. The back
// key does the same during play: it closes the dialog on top first (through its close button when
// it has one, so the dialog gives the board back), and with none open it opens the settings; at the
// level's end it leaves the win or lose popup to its own buttons. Look next: UISettingsPopup.h,
// PlayPopups.h builds the button.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

class Board;
class PopupOpener;

class UISettings : public pv::Component
{
  public:
    pv::Handle<Board> board;
    pv::Handle<PopupOpener> settingsPopup;

    void Update() override;
    void SettingsClick();
    void BackKey();
};
