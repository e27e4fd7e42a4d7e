// InitialPrefs.cpp: the sound switches' first values.
#include "progress/InitialPrefs.h"

#include "platform/Storage.h"
#include "vocabulary/SettingsKeys.h"

using pv::PlayerPrefs;

// Tests for the key and not its value, so a switch the player has stored as 0 stays off at later
// starts.
void InitialPrefs::Awake()
{
    if (!PlayerPrefs::HasKey(SettingsKeys::music_on)) PlayerPrefs::SetInt(SettingsKeys::music_on, 1);
    if (!PlayerPrefs::HasKey(SettingsKeys::sound_on)) PlayerPrefs::SetInt(SettingsKeys::sound_on, 1);
}
