// SdlAudio.h: the SDL2_mixer sound backend (see Audio.h for the interface and the headless one).
//
// Implements: one-shot effects on the effects channels, overlapping freely (channels are added
// as needed, up to 64; past that the oldest effect gives way), each at its own volume times the
// listener volume, which also rescales effects already sounding; the music on its own channel
// with its own volume, looping or once, untouched by the listener volume; clips by resource path
// ("Sounds/swap" is assets/Sounds/swap.ogg, or .wav), decoded once and cached. A missing or
// undecodable clip logs one line and plays nothing. Without a sound device (no sound card, CI)
// the backend logs once and stays silent; the game runs on.
// Lacks: pitch, pan and fades per effect (the game fades the music by its volume), streaming of
// long effects, positional sound, a choice of output device.
//
// One open backend at a time: it owns SDL's audio subsystem and the mixer while it lives, and
// should be destroyed before SDL is shut down. Look next: Audio.h, Engine.h.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Audio.h"

namespace pv
{

class SdlAudio : public AudioBackend
{
  public:
    // Opens the default sound device (44.1 kHz stereo). Always gives a backend: one that could
    // not open the device plays nothing.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void PlayOneShot(const std::string& clip, float volume) override;
    // Playing the music that already plays (with the same looping) carries on without a restart.
    void PlayMusic(const std::string& clip, bool loop) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    void SetListenerVolume(float volume) override;

    bool IsOpen() const;
    int EffectChannels() const; // channels allocated for effects
    int PlayingEffects() const; // effects sounding now
    bool MusicPlaying() const;

    // The sound file of a resource path, or nothing when there is none.
    static std::optional<std::string> FileOf(const std::string& clip);

    struct Impl;

  private:
    SdlAudio();
    std::unique_ptr<Impl> impl;
};

} // namespace pv
