// UISettingsPopup.h: the settings popup of the play scene: the sound and music switches, resume,
// replay and back to the map. Look next: UISettings.h opens it, PlayPopups.h builds it.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

class SceneTransition;

class UISettingsPopup : public pv::Component
{
  public:
    UISettingsPopup() { receivesUpdates = false; }
    pv::Handle<SceneTransition> toMap;

    void GoToMap();
    void Replay();
    // Closes the popup and gives the board back to the player.
    void CloseButtonClick();
    void ButtonClickAudio();
};
