// SoundButton.cpp: the effects switch.
#include "presentation/SoundButton.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "presentation/SpriteSwapper.h"
#include "vocabulary/SettingsKeys.h"

using namespace pv;

void SoundButton::Start() { ShowStored(); }

void SoundButton::Toggle()
{
    // The listener volume is set from the stored value at start-up, so the two always agree
    // and the stored value says which way to flip.
    const bool on = PlayerPrefs::GetInt(SettingsKeys::sound_on, 1) != 1;
    Application::Audio().SetListenerVolume(on ? 1.0f : 0.0f);
    PlayerPrefs::SetInt(SettingsKeys::sound_on, on ? 1 : 0);
    ShowStored();
}

void SoundButton::ShowStored() { SpriteSwapper::ShowIn(gameObject, PlayerPrefs::GetInt(SettingsKeys::sound_on, 1) == 1); }
