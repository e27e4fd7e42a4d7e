// Audio.h: the sound channels. One-shot effects on one channel, a music channel with its own
// volume, and a global listener volume over the effects. Clips are named by resource path
// ("Sounds/swap"). RecordingAudio is the headless backend: silent, it keeps what was played.
// Look next: SdlAudio.h for the real backend.
#pragma once

#include <string>
#include <vector>

namespace pv
{

class AudioBackend
{
public:
    virtual ~AudioBackend() = default;
    virtual void PlayOneShot(const std::string& clip, float volume) = 0;
    virtual void PlayMusic(const std::string& clip, bool loop) = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetListenerVolume(float volume) = 0;
};

class RecordingAudio : public AudioBackend
{
public:
    struct Played
    {
        std::string clip;
        float volume;
        double time;
    };
    void PlayOneShot(const std::string& clip, float volume) override;
    void PlayMusic(const std::string& clip, bool loop) override { music = clip; musicLoop = loop; musicPlaying = true; }
    void StopMusic() override { musicPlaying = false; }
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    void SetListenerVolume(float volume) override { listenerVolume = volume; }
    int CountOf(const std::string& clip) const;

    std::vector<Played> played;
    std::string music;
    bool musicLoop = false, musicPlaying = false;
    float musicVolume = 1, listenerVolume = 1;
};

} // namespace pv
