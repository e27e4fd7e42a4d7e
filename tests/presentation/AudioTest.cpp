// Sound effects, their throttle, the music and its fades, and the two switches, on virtual time
// against the silent recording backend.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "presentation/AnimatedButton.h"
#include "presentation/AudioManager.h"
#include "presentation/BackgroundMusic.h"
#include "presentation/Dialogs.h"
#include "presentation/MusicButton.h"
#include "presentation/SoundButton.h"
#include "vocabulary/SettingsKeys.h"

using namespace pv;

namespace
{
// The cast is unchecked, so this holds only while the application's audio backend really is a
// RecordingAudio. It asks for the backend afresh at each use, so no reference is kept from one
// engine to the next.
RecordingAudio& Recorded() { return static_cast<RecordingAudio&>(Application::Audio()); }

// The new manager is reached through the static instance, not through a return value. Callers
// create their Engine first. If a manager already exists, the pointer is that first one, because a
// later copy removes itself.
AudioManager* MakeManager()
{
    MakeAudioManager();
    return AudioManager::instance;
}

// One row ties an effect's method to its clip and its throttle flag through member pointers, so a
// single loop body can test them all. The three must belong to the same effect, or the test would
// watch the wrong window.
struct Throttled
{
    void (AudioManager::*play)();
    const char* clip;
    // True from the first call until the window ends, which lets the test see the end of the
    // window without playing another sound.
    bool AudioManager::*flag;
};

// Each effect has a flag of its own. A new throttled effect is covered only once it has a row
// here.
const Throttled kThrottled[] = {
    {&AudioManager::CookieCrushAudio, "Sounds/cookieCrush", &AudioManager::playingCookieCrush},
    {&AudioManager::BombBreakerAudio, "Sounds/bomb", &AudioManager::playingBomb},
    {&AudioManager::BombExplodeAudio, "Sounds/bombExplode", &AudioManager::playingBombExplode},
    {&AudioManager::ColRowBreakerAudio, "Sounds/colRowBreaker", &AudioManager::playingColRowBreaker},
    {&AudioManager::ColRowBreakerExplodeAudio, "Sounds/colRowBreakerExplode", &AudioManager::playingColRowBreakerExplode},
    {&AudioManager::RainbowAudio, "Sounds/rainbow", &AudioManager::playingRainbow},
    {&AudioManager::RainbowExplodeAudio, "Sounds/rainbowExplode", &AudioManager::playingRainbowExplode},
    {&AudioManager::DropAudio, "Sounds/drop", &AudioManager::playingDrop},
    {&AudioManager::WaffleExplodeAudio, "Sounds/waffleExplode", &AudioManager::playingWaffleExplode},
    {&AudioManager::CageExplodeAudio, "Sounds/cageExplode", &AudioManager::playingCageExplode},
    {&AudioManager::MarshmallowExplodeAudio, "Sounds/marshmallowExplode", &AudioManager::playingMarshmallowExplode},
    {&AudioManager::ChocolateExplodeAudio, "Sounds/chocolateExplode", &AudioManager::playingChocolateExplode},
    {&AudioManager::RockCandyExplodeAudio, "Sounds/rockCandyExplode", &AudioManager::playingRockCandyExplode},
};
} // namespace

TEST(AudioManager, ThrottledEffectsPlayOncePerWindow)
{
    for (const Throttled& t : kThrottled)
    {
        // A fresh engine for each row starts with an empty recording, which the total of two at
        // the end of the loop body relies on.
        Engine e;
        AudioManager* audio = MakeManager();
        (audio->*t.play)();
        // Ten frames of 1/60 s lie inside the 0.3 s window, so the second call is dropped. It does
        // not lengthen the window either: the flag still falls 18 frames after the first call.
        e.Steps(10); // 0.17 s
        (audio->*t.play)();
        EXPECT_EQ(Recorded().CountOf(t.clip), 1) << t.clip;
        e.Steps(7);
        // 10 + 7 = 17 frames is 0.283 s, the last frame on which the throttle still holds.
        EXPECT_TRUE(audio->*t.flag) << t.clip;
        e.Step(); // 0.3 s after the first call the window is over
        EXPECT_FALSE(audio->*t.flag) << t.clip;
        (audio->*t.play)();
        EXPECT_EQ(Recorded().CountOf(t.clip), 2) << t.clip;
        EXPECT_EQ(Recorded().played.size(), 2u) << t.clip; // and nothing else
    }
}

TEST(AudioManager, WithSoundOffNothingPlaysButTheThrottleStillRuns)
{
    Engine e;
    // Written before the manager is made, so it also starts with sound off.
    PlayerPrefs::SetInt(SettingsKeys::sound_on, 0);
    AudioManager* audio = MakeManager();
    audio->CookieCrushAudio();
    audio->SwapAudio();
    // This hands over a clip directly, so the three calls check the switch on a throttled effect,
    // an unthrottled one and the general entry.
    audio->PlaySingleSound(audio->star1);
    EXPECT_TRUE(Recorded().played.empty());
    EXPECT_TRUE(audio->playingCookieCrush);
    // 18 frames are 0.3 s, the same window as with sound on.
    e.Steps(18);
    EXPECT_FALSE(audio->playingCookieCrush);
}

// The switch is read at every sound once changed: flipped, removed or reloaded between two sounds.
TEST(AudioManager, TheSoundSwitchCountsFromTheNextSoundAfterAnyChange)
{
    Engine e;
    AudioManager* audio = MakeManager();
    // The swap effect has no throttle, so the five calls can follow each other without a frame
    // between them, and a missing sound can only be due to the switch. Nothing is stored yet,
    // which counts as on.
    audio->SwapAudio();
    PlayerPrefs::SetInt(SettingsKeys::sound_on, 0);
    audio->SwapAudio();
    PlayerPrefs::DeleteKey(SettingsKeys::sound_on); // absent counts as on
    audio->SwapAudio();
    PlayerPrefs::SetInt(SettingsKeys::sound_on, 0);
    audio->SwapAudio();
    // This clears the engine's settings store directly instead of going through PlayerPrefs, so a
    // remembered switch value has to be dropped on this path too.
    e.settings.DeleteAll();
    audio->SwapAudio();
    // The first, third and fifth calls play; the second and fourth meet a stored 0.
    EXPECT_EQ(Recorded().CountOf("Sounds/swap"), 3);
}

TEST(AudioManager, UnthrottledEffectsPlayAtEveryCall)
{
    struct Case
    {
        void (AudioManager::*play)();
        const char* clip;
    };
    // The clip strings are compared with the recorded names, so their spelling has to follow what
    // the manager plays. The clips must also differ from row to row, because one recording serves
    // the whole table.
    const Case cases[] = {
        {&AudioManager::SwapAudio, "Sounds/swap"},
        {&AudioManager::SwapBackAudio, "Sounds/swapBack"},
        {&AudioManager::CollectTargetAudio, "Sounds/collectTarget"},
        {&AudioManager::GingerbreadExplodeAudio, "Sounds/gingerbreadExplode"},
        {&AudioManager::GingerbreadAudio, "Sounds/gingerbread"},
        {&AudioManager::CollectibleExplodeAudio, "Sounds/collectibleExplode"},
        {&AudioManager::ButtonClickAudio, "Sounds/buttonClick"},
        {&AudioManager::PopupTargetAudio, "Sounds/UIPopupTarget"},
        {&AudioManager::PopupCompletedAudio, "Sounds/UIPopupCompleted"},
        {&AudioManager::PopupWinAudio, "Sounds/UIPopupWin"},
        {&AudioManager::PopupLoseAudio, "Sounds/UIPopupLose"},
        {&AudioManager::PopupNoMatchesAudio, "Sounds/UIPopupNoMatches"},
        {&AudioManager::PopupLevelSkippedAudio, "Sounds/UIPopupLevelSkipped"},
        {&AudioManager::CoinPayAudio, "Sounds/coinPay"},
        {&AudioManager::CoinAddAudio, "Sounds/coinAdd"},
        {&AudioManager::SingleBoosterAudio, "Sounds/singleBooster"},
        {&AudioManager::RowBoosterAudio, "Sounds/rowBooster"},
        {&AudioManager::ColumnBoosterAudio, "Sounds/columnBooster"},
        {&AudioManager::RainbowBoosterAudio, "Sounds/rainbowBooster"},
        {&AudioManager::OvenBoosterAudio, "Sounds/ovenBooster"},
        {&AudioManager::amazingAudio, "Sounds/amazing"},
        {&AudioManager::exellentAudio, "Sounds/exellent"},
        {&AudioManager::greatAudio, "Sounds/great"},
        {&AudioManager::Star1Audio, "Sounds/star1"},
        {&AudioManager::Star2Audio, "Sounds/star2"},
        {&AudioManager::Star3Audio, "Sounds/star3"},
    };
    Engine e;
    AudioManager* audio = MakeManager();
    // Both calls fall in the same frame, where a throttle of any length would swallow the second.
    for (const Case& c : cases)
    {
        (audio->*c.play)();
        (audio->*c.play)();
        EXPECT_EQ(Recorded().CountOf(c.clip), 2) << c.clip;
    }
    // With 26 rows this is 52 sounds. The total catches an effect that plays a further clip
    // besides its own, which the count per clip would miss.
    EXPECT_EQ(Recorded().played.size(), 2 * std::size(cases));
}

TEST(AudioManager, TheFirstCopySurvivesScenesAndALaterOneRemovesItself)
{
    // The builder runs at each load, so loading the scene twice tries to make two managers.
    SceneManager::Register("audio-scene", [] { MakeAudioManager(); });
    Engine e;
    e.LoadSceneNow("audio-scene");
    // Taken between the two loads, so the comparison below shows that the instance is still the
    // one from before the reload.
    AudioManager* first = AudioManager::instance;
    e.LoadSceneNow("audio-scene");
    // The frame lets the second copy's removal take effect before the roots are counted.
    e.Step();
    EXPECT_EQ(AudioManager::instance, first);
    int managers = 0;
    // The comparison adds 0 or 1 for each root. Only root objects are looked at, so a manager
    // placed under a parent would not be counted.
    for (auto& root : e.world.Roots()) managers += root->GetComponent<AudioManager>() != nullptr;
    EXPECT_EQ(managers, 1);
}

TEST(BackgroundMusic, StartsAtTheStoredVolumeAndFadesInOverASecond)
{
    Engine e;
    BackgroundMusic* music = BackgroundMusic::Make();
    EXPECT_EQ(BackgroundMusic::Instance, music);
    e.Step();
    EXPECT_TRUE(Recorded().musicPlaying);
    EXPECT_EQ(Recorded().music, "Sounds/music");
    EXPECT_TRUE(Recorded().musicLoop);
    EXPECT_FLOAT_EQ(Recorded().musicVolume, 1);

    music->FadeIn();
    // 30 frames are half of the one-second fade, hence 0.5. The tolerance of 0.05 leaves room for
    // three frames either way.
    e.Steps(30);
    EXPECT_NEAR(Recorded().musicVolume, 0.5f, 0.05f);
    // 62 frames in all, two more than the fade needs, so the end value can be compared exactly.
    e.Steps(32);
    EXPECT_FLOAT_EQ(Recorded().musicVolume, 1);
    music->FadeOut();
    e.Steps(62);
    // Read from the music's own source, not from what the backend recorded.
    EXPECT_FLOAT_EQ(music->m_audioSource.volume, 0);
}

TEST(BackgroundMusic, WithMusicOffItIsSilentAndFadesDoNothing)
{
    Engine e;
    PlayerPrefs::SetInt(SettingsKeys::music_on, 0);
    BackgroundMusic* music = BackgroundMusic::Make();
    music->FadeIn();
    // Had the fade run, the volume would stand near 0.5 by now, so 0 shows it never started.
    e.Steps(30);
    EXPECT_FLOAT_EQ(Recorded().musicVolume, 0);
}

TEST(Switches, SoundFlipsTheListenerAndTheStoredKeyAndShowsItsPicture)
{
    Engine e;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* button = Dialogs::SoundSwitch(canvas, {0, 0, 0}, 120)->gameObject;
    Image* icon = button->FindChild("Icon")->GetComponent<Image>();
    // One frame runs before the first picture is read. After that, Toggle changes the key, the
    // listener and the picture at once, with no frame needed.
    e.Step();
    EXPECT_EQ(icon->picture, Dialogs::SoundOnPicture());

    button->GetComponent<SoundButton>()->Toggle();
    EXPECT_EQ(PlayerPrefs::GetInt(SettingsKeys::sound_on), 0);
    EXPECT_FLOAT_EQ(Recorded().listenerVolume, 0);
    EXPECT_EQ(icon->picture, Dialogs::SoundOffPicture());
    button->GetComponent<SoundButton>()->Toggle();
    EXPECT_EQ(PlayerPrefs::GetInt(SettingsKeys::sound_on), 1);
    EXPECT_FLOAT_EQ(Recorded().listenerVolume, 1);
}

TEST(Switches, MusicFlipsTheMusicObjectAndTheStoredKey)
{
    Engine e;
    BackgroundMusic* music = BackgroundMusic::Make();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* button = Dialogs::MusicSwitch(canvas, {0, 0, 0}, 120)->gameObject;
    e.Step();
    music->FadeIn();
    // Ten frames into a one-second fade the volume is only about 0.17, so Toggle cannot decide by
    // testing for full volume.
    e.Steps(10);
    button->GetComponent<MusicButton>()->Toggle(); // half way up counts as on: switched off
    // The fade had 50 frames left. Running 60 would bring the volume back to 1 if switching off
    // had not stopped it.
    e.Steps(60);
    EXPECT_EQ(PlayerPrefs::GetInt(SettingsKeys::music_on), 0);
    EXPECT_FLOAT_EQ(Recorded().musicVolume, 0); // the fade did not bring it back
    EXPECT_EQ(button->FindChild("Icon")->GetComponent<Image>()->picture, Dialogs::MusicOffPicture());
    button->GetComponent<MusicButton>()->Toggle();
    EXPECT_EQ(PlayerPrefs::GetInt(SettingsKeys::music_on), 1);
    // No frame has passed since Toggle: switching on goes straight to full volume without a fade.
    EXPECT_FLOAT_EQ(music->m_audioSource.volume, 1);
}

TEST(Switches, AStartingManagerSetsTheListenerFromTheStoredKey)
{
    Engine e;
    PlayerPrefs::SetInt(SettingsKeys::sound_on, 0);
    // No frame is run afterwards, so the listener has to be set while the manager is being made.
    // The key must therefore be stored before this call.
    MakeManager();
    EXPECT_FLOAT_EQ(Recorded().listenerVolume, 0);
}
