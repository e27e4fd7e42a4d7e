// MusicButton.h: the music switch. Toggle finds the object named "BackgroundMusic", flips its
// music volume between 0 and 1 and stores "music_on" to match; the button shows the on or off
// picture of the stored value. Look next: BackgroundMusic.h, SoundButton.h.
#pragma once

#include "platform/Component.h"

class MusicButton : public pv::Component
{
public:
    void Start() override;
    void Toggle();

private:
    void ShowStored();
};
