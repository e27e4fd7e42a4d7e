// InitialPrefs.h: the start-up component that turns music and sound effects on for a new player.
// Look next: vocabulary/SettingsKeys.h for every key of the settings store.
#pragma once

#include "platform/Component.h"

class InitialPrefs : public pv::Component
{
public:
    // Sets "music_on" and then "sound_on" to 1 where absent; touches nothing else.
    void Awake() override;
};
