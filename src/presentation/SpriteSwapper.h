// SpriteSwapper.h: a picture with two faces, on and off, shown on the Image of its object (the
// sound and music switches). Look next: SoundButton.h, MusicButton.h.
#pragma once

#include <string>

#include "platform/Component.h"

class SpriteSwapper : public pv::Component
{
public:
    SpriteSwapper() { receivesUpdates = false; }
    std::string onPicture, offPicture;
    void Show(bool on);
    // Shows the face on the first swapper at or under the object, if any.
    static void ShowIn(pv::GameObject* object, bool on);
};
