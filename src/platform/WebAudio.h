// WebAudio.h: the browser's sound backend, over Web Audio (see Audio.h for the interface and the
// headless one); the page side is web/lib/audio.js. Web build only.
//
// Implements: one-shot effects overlapping freely (up to 64; past that the oldest gives way),
// each at its own volume times the listener volume, which also rescales effects already
// sounding; the music on its own gain, looping or once, untouched by the listener volume, and
// carried on without a restart when the music that plays is asked for again; the game's own
// clips ("Sounds/swap" is assets/Sounds/swap.ogg, or .wav), each decoded by the browser once,
// all of them ahead at start. Sound starts with the first touch, click or key, as browsers
// require: effects asked for before then are not played, the music starts then. A hidden page
// is silent until it shows again. A missing or undecodable clip logs one line.
// Lacks: pitch, pan and fades per effect, positional sound, a choice of output device; an
// effect asked for while its clip is still decoding plays only if the decoding ends within a
// quarter of a second.
// Look next: Audio.h, SdlAudio.h for the window's backend.
#pragma once

#include <memory>
#include <string>

#include "platform/Audio.h"

namespace pv
{

class WebAudio : public AudioBackend
{
  public:
    // Always gives a backend: one in a browser without Web Audio plays nothing.
    static std::unique_ptr<WebAudio> Open();

    void PlayOneShot(const std::string& clip, float volume) override;
    void PlayMusic(const std::string& clip, bool loop) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    void SetListenerVolume(float volume) override;

    bool IsOpen() const { return open; }
    // Sound has started (the first gesture came), effects sounding now, whether music plays.
    struct State
    {
        bool running = false;
        int effects = 0;
        bool music = false;
    };
    State Now() const;

  private:
    WebAudio() = default;
    bool open = false;
    float musicVolume = 1, listenerVolume = 1;
};

} // namespace pv
