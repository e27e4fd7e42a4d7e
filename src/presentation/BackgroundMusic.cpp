// BackgroundMusic.cpp: music start and the fade.
#include "presentation/BackgroundMusic.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "vocabulary/SettingsKeys.h"

using namespace pv;

// Starts a scene's music loop and moves its volume between silence and full. Awake sets the volume
// from the stored music_on switch, Start hands the clip to the audio backend, and the fades step
// the volume in a coroutine. Volume changes go through SetVolume, which keeps the volume field in
// step with what the backend was told.
BackgroundMusic* BackgroundMusic::Instance = nullptr;

BackgroundMusic* BackgroundMusic::Make(const std::string& clip)
{
    auto* music = GameObject::Create("BackgroundMusic")->AddComponent<BackgroundMusic>();
    music->clip = clip;
    return music;
}

void BackgroundMusic::MusicSource::SetVolume(float value)
{
    volume = value;
    Application::Audio().SetMusicVolume(value);
}

void BackgroundMusic::Awake()
{
    Instance = this;
    m_audioSource.ignoreListenerVolume = true;
    m_audioSource.SetVolume(PlayerPrefs::GetInt(SettingsKeys::music_on, 1) == 1 ? 1.0f : 0.0f);
}

// The backend carries on a loop that already plays, so a scene with the same music as the one
// before does not restart it.
void BackgroundMusic::Start() { Application::Audio().PlayMusic(clip, true); }

void BackgroundMusic::OnDestroy()
{
    // A newer object may already have taken over Instance, and its pointer must survive this one's
    // removal.
    if (Instance == this) Instance = nullptr;
}

void BackgroundMusic::FadeIn()
{
    if (PlayerPrefs::GetInt(SettingsKeys::music_on, 1) != 1) return;
    StopAllCoroutines();
    StartCoroutine(Fade(1, true));
}

void BackgroundMusic::FadeOut()
{
    if (PlayerPrefs::GetInt(SettingsKeys::music_on, 1) != 1) return;
    // Ends a fade still running, so that two coroutines do not pull the volume in opposite
    // directions.
    StopAllCoroutines();
    StartCoroutine(Fade(1, false));
}

Routine BackgroundMusic::Fade(float time, bool fadeIn)
{
    const float start = fadeIn ? 0 : 1, end = fadeIn ? 1 : 0;
    const float step = 1 / time;
    float progress = 0;
    while (progress <= 1)
    {
        progress += step * Time::deltaTime();
        // The last step usually overshoots 1; the clamp makes the fade finish exactly on end.
        m_audioSource.SetVolume(Lerp(start, end, Clamp01(progress)));
        co_await WaitSeconds(step * Time::deltaTime());
    }
}
