// MusicButton.cpp: the music switch.
#include "presentation/MusicButton.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "presentation/BackgroundMusic.h"
#include "presentation/SpriteSwapper.h"
#include "vocabulary/SettingsKeys.h"

using namespace pv;

// Flips the playing music and its stored setting together, then redraws the button from the
// setting, so that picture and setting agree.
void MusicButton::Start() { ShowStored(); }

void MusicButton::Toggle()
{
    bool on = PlayerPrefs::GetInt(SettingsKeys::music_on, 1) != 1;
    if (GameObject* o = GameObject::Find("BackgroundMusic"))
        if (auto* music = o->GetComponent<BackgroundMusic>())
        {
            // When a music object exists, its actual volume decides rather than the stored value:
            // at 0.4 in mid-fade the music counts as on, and the press switches it off.
            on = music->m_audioSource.volume <= 0;
            music->StopAllCoroutines(); // a fade must not undo the switch
            music->m_audioSource.SetVolume(on ? 1.0f : 0.0f);
        }
    PlayerPrefs::SetInt(SettingsKeys::music_on, on ? 1 : 0);
    ShowStored();
}

void MusicButton::ShowStored() { SpriteSwapper::ShowIn(gameObject, PlayerPrefs::GetInt(SettingsKeys::music_on, 1) == 1); }
