// SdlAudio.cpp: effects as mixer chunks on a growing set of channels, the music as a mixer
// music stream, both loaded from assets/ by resource path and cached.
#include "platform/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

#include "platform/Engine.h"
#include "platform/Pictures.h"
#include "platform/SharedLibrary.h"

namespace pv
{

namespace
{

// SDL_mixer, opened when the game first opens a sound device (its decoders pull in many
// libraries, and a headless run never needs them).
struct MixerApi
{
    // Each pointer takes its type from the SDL_mixer header through decltype, which names the
    // function without calling it, so the program needs no link to the library for these calls.
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&Mix_LoadWAV) LoadWAV = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
    // Being a member, lib is constructed before the constructor's body runs, so the Bind calls
    // there already have a library to search.
    SharedLibrary lib{"libSDL2_mixer-2.0.so.0"};
    MixerApi()
    {
        // The name is a plain string that the type system can't check against the member: both
        // must name the same function, or calls go through a wrong signature.
        lib.Bind(AllocateChannels, "Mix_AllocateChannels");
        lib.Bind(CloseAudio, "Mix_CloseAudio");
        lib.Bind(FreeChunk, "Mix_FreeChunk");
        lib.Bind(FreeMusic, "Mix_FreeMusic");
        lib.Bind(HaltChannel, "Mix_HaltChannel");
        lib.Bind(HaltMusic, "Mix_HaltMusic");
        lib.Bind(Init, "Mix_Init");
        lib.Bind(LoadMUS, "Mix_LoadMUS");
        lib.Bind(LoadWAV, "Mix_LoadWAV");
        lib.Bind(OpenAudio, "Mix_OpenAudio");
        lib.Bind(PlayChannel, "Mix_PlayChannel");
        lib.Bind(PlayMusic, "Mix_PlayMusic");
        lib.Bind(Playing, "Mix_Playing");
        lib.Bind(PlayingMusic, "Mix_PlayingMusic");
        lib.Bind(Quit, "Mix_Quit");
        lib.Bind(Volume, "Mix_Volume");
        lib.Bind(VolumeMusic, "Mix_VolumeMusic");
    }
    // Every function was found: a missing one leaves the library not Loaded.
    bool Ready() const { return lib.Loaded(); }
};

MixerApi& Mixer()
{
    // Built at the first call and shared from then on. A backend that isn't open returns before
    // reaching here in its destructor and playing methods.
    static MixerApi api;
    return api;
}

// Doubling takes the channels from 16 to 32 to 64.
constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 64;

// The backend may outlive or precede an engine (start-up, shut-down): then lines go to stderr.
void Say(const std::string& line)
{
    if (Engine::HasCurrent())
        Log::Write(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

int MixerVolume(float volume)
{
    // Clamping comes first because Mix_Volume and Mix_VolumeMusic take a negative value as a query
    // and change nothing. With MIX_MAX_VOLUME at 128, 0.5 gives 64, 0.3 gives 38 (from 38.4) and
    // 1.5 gives 128.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

struct SdlAudio::Impl
{
    // Set only once the device is open; Open undoes its own partial set-up on failure, so the
    // destructor has nothing to release while this is false.
    bool open = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks; // null: missing or undecodable, logged once
    // Null entries mean the same as in chunks.
    std::unordered_map<std::string, Mix_Music*> musics;
    float listener = 1;
    float musicVolume = 1;
    // The last music started successfully, empty after StopMusic. It stays set when a track ends
    // by itself, so it doesn't prove that music is playing.
    std::string musicClip;
    bool musicLoop = false;

    struct Channel
    {
        float volume = 1;     // the effect's own volume, before the listener's
        uint64_t started = 0; // order of starting, to find the oldest
    };
    // Indexed by mixer channel number, so its size follows what AllocateChannels returns.
    std::vector<Channel> channels;
    uint64_t plays = 0;

    ~Impl()
    {
        if (!open) return;
        // Channel -1 means all of them. Playback stops before the chunks and music it reads are
        // freed, and both are freed while the mixer is still open.
        Mixer().HaltChannel(-1);
        Mixer().HaltMusic();
        for (auto& [k, c] : chunks)
            if (c) Mixer().FreeChunk(c);
        for (auto& [k, m] : musics)
            if (m) Mixer().FreeMusic(m);
        Mixer().CloseAudio();
        Mixer().Quit();
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    Mix_Chunk* Chunk(const std::string& clip)
    {
        auto it = chunks.find(clip);
        if (it != chunks.end()) return it->second;
        Mix_Chunk* c = nullptr;
        if (auto path = FileOf(clip))
        {
            c = Mixer().LoadWAV(path->c_str());
            if (!c) Say("Sound: cannot decode " + clip + " (" + Mix_GetError() + ")");
        }
        else
            Say("Sound: missing clip " + clip);
        // A failure is cached as null too, so later requests neither search the disk nor log
        // again, and a file added afterwards goes unnoticed.
        chunks[clip] = c;
        return c;
    }

    Mix_Music* Music(const std::string& clip)
    {
        auto it = musics.find(clip);
        if (it != musics.end()) return it->second;
        Mix_Music* m = nullptr;
        if (auto path = FileOf(clip))
        {
            m = Mixer().LoadMUS(path->c_str());
            if (!m) Say("Sound: cannot decode music " + clip + " (" + Mix_GetError() + ")");
        }
        else
            Say("Sound: missing music " + clip);
        musics[clip] = m;
        return m;
    }

    // A free channel, a new one, or failing both the one whose effect started first.
    int ChannelForEffect()
    {
        const int n = static_cast<int>(channels.size());
        // The lowest idle channel wins, so the set grows only when all are sounding.
        for (int ch = 0; ch < n; ++ch)
            if (!Mixer().Playing(ch)) return ch;
        if (n < kMostChannels)
        {
            const int grown = std::min(kMostChannels, n * 2);
            channels.resize(Mixer().AllocateChannels(grown));
            // The first added channel has the old count as its index: with 0 to 15 busy, growing
            // to 32 returns 16. If nothing was added, an effect has to give way.
            if (static_cast<int>(channels.size()) > n) return n;
        }
        int oldest = 0;
        for (int ch = 1; ch < n; ++ch)
            if (channels[ch].started < channels[oldest].started) oldest = ch;
        // Halted before PlayOneShot sets the channel's new volume, which would otherwise be heard
        // on the old effect.
        Mixer().HaltChannel(oldest);
        return oldest;
    }
};

SdlAudio::SdlAudio() : impl(std::make_unique<Impl>()) {}

SdlAudio::~SdlAudio() = default;

std::unique_ptr<SdlAudio> SdlAudio::Open()
{
    // The constructor is private, so make_unique can't be used here.
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    if (!Mixer().Ready())
    {
        Say("Sound: " + Mixer().lib.Error() + "; playing silently");
        return audio;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        Say(std::string("Sound: no sound device (") + SDL_GetError() + "); playing silently");
        return audio;
    }
    // Mix_Init returns the formats now available. Lacking Ogg is only logged, as .wav clips can
    // still play.
    if ((Mixer().Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Say(std::string("Sound: no Ogg Vorbis decoder (") + Mix_GetError() + ")");
    // 1024 sample frames at 44100 Hz are about 23 ms per buffer.
    if (Mixer().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
    {
        Say(std::string("Sound: no sound device (") + Mix_GetError() + "); playing silently");
        Mixer().Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return audio;
    }
    audio->impl->open = true;
    audio->impl->channels.resize(Mixer().AllocateChannels(kFirstChannels));
    return audio;
}

std::optional<std::string> SdlAudio::FileOf(const std::string& clip)
{
    // The .ogg file wins when both exist.
    for (const char* ext : {".ogg", ".wav"})
    {
        const std::string p = Pictures::AssetsDir() + "/" + clip + ext;
        struct stat st;
        if (stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return p;
    }
    return std::nullopt;
}

void SdlAudio::PlayOneShot(const std::string& clip, float volume)
{
    if (!impl->open) return;
    // Looked up before a channel is chosen, so a clip that can't play doesn't cut off a sounding
    // effect.
    Mix_Chunk* chunk = impl->Chunk(clip);
    if (!chunk) return;
    const int ch = impl->ChannelForEffect();
    // The volume is set before the effect starts so its first samples are already at it.
    impl->channels[ch] = {volume, ++impl->plays};
    Mixer().Volume(ch, MixerVolume(volume * impl->listener));
    Mixer().PlayChannel(ch, chunk, 0);
}

void SdlAudio::PlayMusic(const std::string& clip, bool loop)
{
    if (!impl->open) return;
    // The PlayingMusic test lets a track that has ended start again under the same name.
    if (clip == impl->musicClip && loop == impl->musicLoop && Mixer().PlayingMusic()) return;
    Mix_Music* music = impl->Music(clip);
    if (!music) return;
    Mixer().VolumeMusic(MixerVolume(impl->musicVolume));
    // -1 loops without end; 0 plays once.
    if (Mixer().PlayMusic(music, loop ? -1 : 0) != 0)
    {
        Say("Sound: cannot play music " + clip + " (" + Mix_GetError() + ")");
        return;
    }
    impl->musicClip = clip;
    impl->musicLoop = loop;
}

void SdlAudio::StopMusic()
{
    if (!impl->open) return;
    Mixer().HaltMusic();
    impl->musicClip.clear();
}

void SdlAudio::SetMusicVolume(float volume)
{
    impl->musicVolume = volume;
    if (impl->open) Mixer().VolumeMusic(MixerVolume(volume));
}

void SdlAudio::SetListenerVolume(float volume)
{
    // Stored even when closed; PlayOneShot multiplies it into each new effect.
    impl->listener = volume;
    if (!impl->open) return;
    // Starts from each effect's own volume, so repeated changes don't compound: an effect at 0.8
    // with the listener at 0.5 gets 51 of 128, and 102 once the listener is back at 1.
    for (int ch = 0; ch < static_cast<int>(impl->channels.size()); ++ch)
        Mixer().Volume(ch, MixerVolume(impl->channels[ch].volume * volume));
}

bool SdlAudio::IsOpen() const
{
    return impl->open;
}

int SdlAudio::EffectChannels() const
{
    return static_cast<int>(impl->channels.size());
}

int SdlAudio::PlayingEffects() const
{
    // Asked about channel -1, Mix_Playing returns how many channels are playing.
    return impl->open ? Mixer().Playing(-1) : 0;
}

bool SdlAudio::MusicPlaying() const
{
    return impl->open && Mixer().PlayingMusic();
}

} // namespace pv
