// WebAudio.cpp: the sound calls handed to web/lib/audio.js.
#include "platform/WebAudio.h"

#include "platform/Pictures.h"

// Passes sound calls from the game to the page's script through C functions, with one flag, set in
// Open, deciding whether they go out or are dropped.
extern "C"
{
    // web/lib/audio.js
    int plumvale_audio_open(const char* assets);
    void plumvale_audio_play(const char* clip, float volume);
    void plumvale_audio_music(const char* clip, int loop);
    void plumvale_audio_stop_music();
    void plumvale_audio_volumes(float music, float listener);
    void plumvale_audio_state(int* counts);
}

namespace pv
{

std::unique_ptr<WebAudio> WebAudio::Open()
{
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<WebAudio> audio(new WebAudio());
    audio->open = plumvale_audio_open(Pictures::AssetsDir().c_str()) != 0;
    return audio;
}

void WebAudio::PlayOneShot(const std::string& clip, float volume)
{
    if (open) plumvale_audio_play(clip.c_str(), volume);
}

void WebAudio::PlayMusic(const std::string& clip, bool loop)
{
    if (open) plumvale_audio_music(clip.c_str(), loop ? 1 : 0);
}

void WebAudio::StopMusic()
{
    if (open) plumvale_audio_stop_music();
}

void WebAudio::SetMusicVolume(float volume)
{
    musicVolume = volume;
    // The script takes both volumes at once, so the other one comes from its field: a first call
    // with 0.5 sends 0.5 and 1.
    if (open) plumvale_audio_volumes(musicVolume, listenerVolume);
}

void WebAudio::SetListenerVolume(float volume)
{
    listenerVolume = volume;
    if (open) plumvale_audio_volumes(musicVolume, listenerVolume);
}

WebAudio::State WebAudio::Now() const
{
    // Without an open backend these zeros stand, giving not running, no effects and no music.
    int counts[3] = {0, 0, 0};
    if (open) plumvale_audio_state(counts);
    return {counts[0] != 0, counts[1], counts[2] != 0};
}

} // namespace pv
