// AudioManager.cpp: the effects and their throttle.
#include "presentation/AudioManager.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "vocabulary/SettingsKeys.h"

using namespace pv;

// Turns named sound requests into one-shots on the effects channel. Every request ends in
// PlaySingleSound, which asks SoundOn whether effects are enabled; the kinds that repeat quickly
// pass through Throttled first. Each throttled kind has its own flag, raised when a sound is
// requested and lowered by a coroutine, while the length of the window is shared. The sound switch
// is cached together with the settings store and revision it came from.
AudioManager* AudioManager::instance = nullptr;

void MakeAudioManager() { GameObject::Create("AudioManager")->AddComponent<AudioManager>(); }

void AudioManager::Awake()
{
    // A copy that does not get the claim leaves here, before it touches the listener volume.
    if (!ClaimSingleInstance(this)) return;
    // The listener volume is what the sound switch flips; start it where the switch was left.
    Application::Audio().SetListenerVolume(PlayerPrefs::GetInt(SettingsKeys::sound_on, 1) == 1 ? 1.0f : 0.0f);
}

void AudioManager::OnDestroy() { ReleaseSingleInstance(this); }

// Each clip is requested at full volume; the overall loudness comes from the listener volume set
// in Awake.
void AudioManager::EffectsSource::PlayOneShot(const std::string& clip) const { Application::Audio().PlayOneShot(clip, 1.0f); }

// A cascade asks for a sound several times a move; the stored switch is read again only after
// the settings have changed.
bool AudioManager::SoundOn()
{
    const SettingsStore& stored = Engine::Current().settings;
    // The store's address is compared as well as its revision, since two stores could carry the
    // same number. The pointer starts as null, so the first call always reads the setting.
    if (&stored != switchStore || stored.Revision() != switchRevision)
    {
        switchStore = &stored;
        switchRevision = stored.Revision();
        // A missing setting counts as on, and any stored value other than 1 counts as off.
        switchOn = stored.GetInt(SettingsKeys::sound_on, 1) == 1;
    }
    return switchOn;
}

// The switch is checked when a sound is requested; nothing here stops a clip that has already
// started.
void AudioManager::PlaySingleSound(const std::string& clip)
{
    if (SoundOn()) efxSource.PlayOneShot(clip);
}

// With the default delay of 0.3, a call at 0 s goes through, calls at 0.1 s and 0.2 s are dropped,
// and the next one after the flag clears goes through again. Dropped calls are neither queued nor
// do they lengthen the window.
void AudioManager::Throttled(bool& flag, const std::string& clip)
{
    if (flag) return;
    // Raised whether or not effects are switched on, so the window also runs for a request that
    // stays silent.
    flag = true;
    PlaySingleSound(clip);
    // Without this routine the flag would stay raised and this kind of sound would never play
    // again.
    StartCoroutine(ClearAfterDelay(flag));
}

// The flag is a member of this component, and the routine stops with its object, so the
// reference never outlives it.
Routine AudioManager::ClearAfterDelay(bool& flag)
{
    co_await WaitSeconds(delay);
    flag = false;
}

// Each kind pairs its own flag with its own clip, so a burst of crushes cannot swallow a drop or a
// bomb. Two kinds sharing a flag would silence each other for the length of the window.
void AudioManager::CookieCrushAudio() { Throttled(playingCookieCrush, cookieCrush); }
void AudioManager::BombBreakerAudio() { Throttled(playingBomb, bomb); }
void AudioManager::BombExplodeAudio() { Throttled(playingBombExplode, bombExplode); }
void AudioManager::ColRowBreakerAudio() { Throttled(playingColRowBreaker, colRowBreaker); }
void AudioManager::ColRowBreakerExplodeAudio() { Throttled(playingColRowBreakerExplode, colRowBreakerExplode); }
void AudioManager::RainbowAudio() { Throttled(playingRainbow, rainbow); }
void AudioManager::RainbowExplodeAudio() { Throttled(playingRainbowExplode, rainbowExplode); }
void AudioManager::DropAudio() { Throttled(playingDrop, drop); }
void AudioManager::WaffleExplodeAudio() { Throttled(playingWaffleExplode, waffleExplode); }
void AudioManager::CageExplodeAudio() { Throttled(playingCageExplode, cageExplode); }
void AudioManager::MarshmallowExplodeAudio() { Throttled(playingMarshmallowExplode, marshmallowExplode); }
void AudioManager::ChocolateExplodeAudio() { Throttled(playingChocolateExplode, chocolateExplode); }
void AudioManager::RockCandyExplodeAudio() { Throttled(playingRockCandyExplode, rockCandyExplode); }

// From here on no flag is involved: two calls close together start two one-shots, which suits
// sounds that answer a single event.
void AudioManager::SwapAudio() { PlaySingleSound(swap); }
void AudioManager::SwapBackAudio() { PlaySingleSound(swapBack); }
void AudioManager::CollectTargetAudio() { PlaySingleSound(collectTarget); }
void AudioManager::GingerbreadExplodeAudio() { PlaySingleSound(gingerbreadExplode); }
void AudioManager::GingerbreadAudio() { PlaySingleSound(gingerbread); }
void AudioManager::CollectibleExplodeAudio() { PlaySingleSound(collectibleExplode); }
void AudioManager::ButtonClickAudio() { PlaySingleSound(buttonClick); }
void AudioManager::PopupTargetAudio() { PlaySingleSound(UIPopupTarget); }
void AudioManager::PopupCompletedAudio() { PlaySingleSound(UIPopupCompleted); }
void AudioManager::PopupWinAudio() { PlaySingleSound(UIPopupWin); }
void AudioManager::PopupLoseAudio() { PlaySingleSound(UIPopupLose); }
void AudioManager::PopupNoMatchesAudio() { PlaySingleSound(UIPopupNoMatches); }
void AudioManager::PopupLevelSkippedAudio() { PlaySingleSound(UIPopupLevelSkipped); }
void AudioManager::CoinPayAudio() { PlaySingleSound(coinPay); }
void AudioManager::CoinAddAudio() { PlaySingleSound(coinAdd); }
void AudioManager::SingleBoosterAudio() { PlaySingleSound(singleBooster); }
void AudioManager::RowBoosterAudio() { PlaySingleSound(rowBooster); }
void AudioManager::ColumnBoosterAudio() { PlaySingleSound(columnBooster); }
void AudioManager::RainbowBoosterAudio() { PlaySingleSound(rainbowBooster); }
void AudioManager::OvenBoosterAudio() { PlaySingleSound(ovenBooster); }
void AudioManager::amazingAudio() { PlaySingleSound(amazing); }
void AudioManager::exellentAudio() { PlaySingleSound(exellent); }
void AudioManager::greatAudio() { PlaySingleSound(great); }
// The stars have separate clips and no window, so stars awarded in quick succession are each
// heard.
void AudioManager::Star1Audio() { PlaySingleSound(star1); }
void AudioManager::Star2Audio() { PlaySingleSound(star2); }
void AudioManager::Star3Audio() { PlaySingleSound(star3); }
