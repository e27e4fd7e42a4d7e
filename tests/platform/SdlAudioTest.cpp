// SdlAudioTest.cpp: the SDL2_mixer backend on SDL's "dummy" sound driver (no sound card needed),
// and every sound file of the game: present, decodable, neither silent nor clipped.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Pictures.h"
#include "platform/SdlAudio.h"

namespace
{

// Drives the SDL2_mixer backend and checks what it did in two places: the mixer's own global
// state, read directly through Mix_ calls, and the engine's log. The fixture creates an engine and
// opens a fresh backend for each test. The names listed here must each resolve to a file, while
// the tests that load, play and measure sounds walk the asset folder itself, so files outside the
// list are covered too. The last test works without the fixture, because it needs an open that
// fails.
const char* const kClips[] = {"swap",
                              "swapBack",
                              "cookieCrush",
                              "bomb",
                              "bombExplode",
                              "colRowBreaker",
                              "colRowBreakerExplode",
                              "rainbow",
                              "rainbowExplode",
                              "drop",
                              "coinPay",
                              "coinAdd",
                              "UIPopupLevelSkipped",
                              "waffleExplode",
                              "collectTarget",
                              "cageExplode",
                              "gingerbreadExplode",
                              "gingerbread",
                              "marshmallowExplode",
                              "collectibleExplode",
                              "chocolateExplode",
                              "rockCandyExplode",
                              "amazing",
                              "exellent",
                              "great",
                              "star1",
                              "star2",
                              "star3",
                              "buttonClick",
                              "UIPopupTarget",
                              "UIPopupCompleted",
                              "UIPopupWin",
                              "UIPopupLose",
                              "UIPopupNoMatches",
                              "singleBooster",
                              "rowBooster",
                              "columnBooster",
                              "rainbowBooster",
                              "ovenBooster"};

// A clip long enough (about 3.5 s) that it is still sounding while a test looks at the channels.
const std::string kLongClip = "Sounds/UIPopupWin";

std::vector<std::filesystem::path> SoundFiles()
{
    // Directory iteration has no promised order, so the paths are sorted to make runs and their
    // failure messages repeatable.
    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::directory_iterator(pv::Pictures::AssetsDir() + "/Sounds"))
        if (e.path().extension() == ".ogg") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Counts lines, not occurrences: a line holding the fragment twice still counts once.
int LinesWith(const pv::LogBook& log, const std::string& fragment)
{
    return static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(),
                                          [&](const std::string& l)
                                          { return l.find(fragment) != std::string::npos; }));
}

// Volumes of the channels sounding now, in channel order.
std::vector<int> PlayingVolumes()
{
    std::vector<int> v;
    // Passing -1 to Mix_AllocateChannels or Mix_Volume asks for the current value and changes
    // nothing, so looking at the channels does not disturb them.
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
        if (Mix_Playing(ch)) v.push_back(Mix_Volume(ch, -1));
    return v;
}

class SdlAudioTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Must come before Open: SDL reads the driver's name from the environment when its audio
        // starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = pv::SdlAudio::Open();
        // The last log line is shown as the reason for a failure; the empty check is needed
        // because back() on an empty list is undefined.
        ASSERT_TRUE(audio->IsOpen()) << (engine.log.Lines().empty() ? "" : engine.log.Lines().back());
    }
    // The backend goes first, while the engine and its log still exist.
    void TearDown() override { audio.reset(); }

    pv::Engine engine; // its log receives the backend's lines
    std::unique_ptr<pv::SdlAudio> audio;
};

} // namespace

TEST_F(SdlAudioTest, EveryClipOfTheGameHasItsFile)
{
    for (const char* name : kClips)
    {
        auto file = pv::SdlAudio::FileOf(std::string("Sounds/") + name);
        // An ASSERT rather than an EXPECT, because the next line dereferences the optional.
        ASSERT_TRUE(file.has_value()) << name;
        EXPECT_EQ(std::filesystem::path(*file).extension(), ".ogg") << name;
    }
    // The music is not in kClips, so it is looked up on its own.
    EXPECT_TRUE(pv::SdlAudio::FileOf("Sounds/music").has_value());
}

TEST_F(SdlAudioTest, EveryFileLoadsAndPlays)
{
    const auto files = SoundFiles();
    // One more than the listed clips, for the music: 39 names need at least 40 files.
    ASSERT_GE(files.size(), std::size(kClips) + 1);
    // The stem drops folder and extension, so swap.ogg is asked for as "Sounds/swap". The music
    // file is played as an effect here as well.
    for (auto& f : files) audio->PlayOneShot("Sounds/" + f.stem().string(), 1);
    // The message is built only when the check fails, and then the log holds at least one line, so
    // front() is valid.
    EXPECT_EQ(LinesWith(engine.log, "Sound:"), 0) << engine.log.Lines().front();
    EXPECT_GT(audio->PlayingEffects(), 0);
}

TEST_F(SdlAudioTest, NoClipIsSilentOrClipped)
{
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Mix_LoadWAV converts each file to the format the device was opened with, so these values
    // describe the loaded samples. The result is the number of times the device has been opened:
    // exactly once.
    ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    // Without this the cast of the chunk's bytes to Sint16 below would misread them.
    ASSERT_EQ(format, AUDIO_S16SYS);
    for (auto& f : SoundFiles())
    {
        SCOPED_TRACE(f.filename().string());
        Mix_Chunk* chunk = Mix_LoadWAV(f.c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const auto* s = reinterpret_cast<const Sint16*>(chunk->abuf);
        const size_t count = chunk->alen / sizeof(Sint16);
        // Samples of the channels are interleaved; a frame is one sample for each channel, so 1000
        // stereo samples make 500 frames.
        const size_t frames = count / channels;
        int peak = 0;
        for (size_t k = 0; k < count; ++k) peak = std::max(peak, std::abs(static_cast<int>(s[k])));
        // Full scale is 32768, and -40 dB is a hundredth of it: 327.68, rounded up.
        EXPECT_GT(peak, 328) << "quieter than -40 dBFS";         // silence, or nearly
        EXPECT_LT(peak, 32440) << "within 0.1 dB of full scale"; // clipped
        const double seconds = static_cast<double>(frames) / frequency;
        if (f.stem() == "music")
        {
            EXPECT_GE(seconds, 30.0);
            // The loop must join without a click: the step from the last frame to the first is
            // no bigger than the largest steps inside the tune.
            std::vector<int> steps;
            // Every third frame is enough for the statistics. Each step compares a channel with
            // itself one frame later, and k + 1 < frames keeps that later frame inside the buffer.
            for (size_t k = 0; k + 1 < frames; k += 3)
                for (int c = 0; c < channels; ++c)
                    steps.push_back(std::abs(s[(k + 1) * channels + c] - s[k * channels + c]));
            // Finds the 99th percentile without a full sort: of 200 steps, the one at index 198.
            // Rare extreme jumps in the tune therefore do not loosen the limit for the join.
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
            const int usual = steps[steps.size() * 99 / 100];
            for (int c = 0; c < channels; ++c)
                EXPECT_LE(std::abs(s[c] - s[(frames - 1) * channels + c]), usual) << "channel " << c;
        }
        else
        {
            EXPECT_GE(seconds, 0.1);
            EXPECT_LE(seconds, 4.0);
        }
        Mix_FreeChunk(chunk);
    }
}

TEST_F(SdlAudioTest, OverlappingEffectsGetChannelsUpToALimit)
{
    audio->PlayOneShot(kLongClip, 1); // decoded and cached before the count starts
    // Starts at 1 because the call above was the first, which makes 40 plays in all.
    for (int k = 1; k < 40; ++k) audio->PlayOneShot(kLongClip, 1);
    EXPECT_GE(audio->EffectChannels(), 40);
    EXPECT_EQ(audio->PlayingEffects(), 40);
    // Brings the requests to 80, past the limit of 64.
    for (int k = 0; k < 40; ++k) audio->PlayOneShot(kLongClip, 1);
    EXPECT_EQ(audio->EffectChannels(), 64);
    EXPECT_EQ(audio->PlayingEffects(), 64); // the oldest gave way
}

TEST_F(SdlAudioTest, ListenerVolumeScalesEveryEffectButNotTheMusic)
{
    audio->PlayMusic("Sounds/music", true);
    audio->SetMusicVolume(0.75f);
    audio->PlayOneShot(kLongClip, 0.5f);
    // Mixer volumes run from 0 to 128, so 0.5 gives 64. The music is absent from the list because
    // SDL_mixer plays it apart from the numbered channels.
    EXPECT_EQ(PlayingVolumes(), std::vector<int>{64});
    audio->SetListenerVolume(0.5f);
    EXPECT_EQ(PlayingVolumes(), std::vector<int>{32}); // the effect already sounding follows
    audio->PlayOneShot(kLongClip, 1.0f);
    // Clip volume times listener volume: 0.5 * 0.5 * 128 = 32 and 1.0 * 0.5 * 128 = 64.
    EXPECT_EQ(PlayingVolumes(), (std::vector<int>{32, 64}));
    audio->SetListenerVolume(0);
    // Two entries remain: at volume zero the effects go on playing, unheard, and are not stopped.
    EXPECT_EQ(PlayingVolumes(), (std::vector<int>{0, 0}));
    // Still 0.75 * 128, untouched by three listener changes.
    EXPECT_EQ(Mix_VolumeMusic(-1), 96);
}

TEST_F(SdlAudioTest, MusicLoopsOnItsOwnChannel)
{
    // Set before the music starts, so this also checks that the level is kept for music that
    // begins later: 0.25 * 128 = 32.
    audio->SetMusicVolume(0.25f);
    audio->PlayMusic("Sounds/music", true);
    EXPECT_TRUE(audio->MusicPlaying());
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    EXPECT_EQ(audio->PlayingEffects(), 0);
    audio->SetMusicVolume(1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);
    audio->PlayMusic("Sounds/music", true); // already playing: carries on
    EXPECT_TRUE(audio->MusicPlaying());
    audio->StopMusic();
    EXPECT_FALSE(audio->MusicPlaying());
    EXPECT_EQ(LinesWith(engine.log, "Sound:"), 0);
}

TEST_F(SdlAudioTest, MissingClipLogsOnceAndPlaysNothing)
{
    audio->PlayOneShot("Sounds/noSuchClip", 1);
    audio->PlayOneShot("Sounds/noSuchClip", 1);
    // The second request for the same missing name must add no line; the music pair below follows
    // the same rule.
    EXPECT_EQ(LinesWith(engine.log, "Sounds/noSuchClip"), 1);
    EXPECT_EQ(audio->PlayingEffects(), 0);
    audio->PlayMusic("Sounds/noSuchMusic", true);
    audio->PlayMusic("Sounds/noSuchMusic", true);
    EXPECT_EQ(LinesWith(engine.log, "Sounds/noSuchMusic"), 1);
    EXPECT_FALSE(audio->MusicPlaying());
}

TEST(SdlAudioWithoutDevice, StaysSilentAndLogsOnce)
{
    pv::Engine engine;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto audio = pv::SdlAudio::Open();
    // The environment belongs to the whole process, so the working driver is put back as soon as
    // Open has returned, for tests that run later.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(audio->IsOpen());
    EXPECT_EQ(LinesWith(engine.log, "Sound: no sound device"), 1);
    audio->PlayOneShot("Sounds/swap", 1);
    audio->PlayMusic("Sounds/music", true);
    audio->SetMusicVolume(0.5f);
    audio->SetListenerVolume(0.5f);
    EXPECT_EQ(audio->PlayingEffects(), 0);
    EXPECT_FALSE(audio->MusicPlaying());
    // Counts every line, not just those about sound: the calls made on the closed backend must
    // have logged nothing more.
    EXPECT_EQ(engine.log.Lines().size(), 1u);
}
