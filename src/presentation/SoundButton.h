// SoundButton.h: the effects switch. Toggle flips the global listener volume between 0 and 1 and
// stores "sound_on" to match; the button shows the on or off picture of the stored value.
// Look next: AudioManager.h, MusicButton.h.
#pragma once

#include "platform/Component.h"

class SoundButton : public pv::Component
{
public:
    void Start() override;
    void Toggle();

private:
    void ShowStored();
};
