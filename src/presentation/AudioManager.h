// AudioManager.h: every short sound of the game, played as one-shots on the effects channel.
// Sounds a cascade can ask for dozens of times in a frame are throttled: while one is playing,
// or rather for `delay` seconds after it started, further calls of the same kind are dropped.
// Clips are named by resource path ("Sounds/cookieCrush"). Look next: BackgroundMusic.h for the
// music, SoundButton.h and MusicButton.h for the switches.
#pragma once

#include <string>

#include "platform/Component.h"

namespace pv
{
class SettingsStore;
}

class AudioManager : public pv::Component
{
public:
    static AudioManager* instance;

    void Awake() override;
    void OnDestroy() override;

    // The effects channel: every effect is a one-shot on it.
    struct EffectsSource
    {
        void PlayOneShot(const std::string& clip) const;
    } efxSource;

    // Plays the clip once, when effects are switched on.
    void PlaySingleSound(const std::string& clip);

    // Throttled.
    void CookieCrushAudio();
    void BombBreakerAudio();
    void BombExplodeAudio();
    void ColRowBreakerAudio();
    void ColRowBreakerExplodeAudio();
    void RainbowAudio();
    void RainbowExplodeAudio();
    void DropAudio();
    void WaffleExplodeAudio();
    void CageExplodeAudio();
    void MarshmallowExplodeAudio();
    void ChocolateExplodeAudio();
    void RockCandyExplodeAudio();

    // Every call plays.
    void SwapAudio();
    void SwapBackAudio();
    void CollectTargetAudio();
    void GingerbreadExplodeAudio();
    void GingerbreadAudio();
    void CollectibleExplodeAudio();
    void ButtonClickAudio();
    void PopupTargetAudio();
    void PopupCompletedAudio();
    void PopupWinAudio();
    void PopupLoseAudio();
    void PopupNoMatchesAudio();
    void PopupLevelSkippedAudio();
    void CoinPayAudio();
    void CoinAddAudio();
    void SingleBoosterAudio();
    void RowBoosterAudio();
    void ColumnBoosterAudio();
    void RainbowBoosterAudio();
    void OvenBoosterAudio();
    void amazingAudio();
    void exellentAudio();
    void greatAudio();
    void Star1Audio();
    void Star2Audio();
    void Star3Audio();

    // Clips.
    std::string swap = "Sounds/swap";
    std::string swapBack = "Sounds/swapBack";
    std::string cookieCrush = "Sounds/cookieCrush";
    std::string bomb = "Sounds/bomb";
    std::string bombExplode = "Sounds/bombExplode";
    std::string colRowBreaker = "Sounds/colRowBreaker";
    std::string colRowBreakerExplode = "Sounds/colRowBreakerExplode";
    std::string rainbow = "Sounds/rainbow";
    std::string rainbowExplode = "Sounds/rainbowExplode";
    std::string drop = "Sounds/drop";
    std::string coinPay = "Sounds/coinPay";
    std::string coinAdd = "Sounds/coinAdd";
    std::string UIPopupLevelSkipped = "Sounds/UIPopupLevelSkipped";
    std::string waffleExplode = "Sounds/waffleExplode";
    std::string collectTarget = "Sounds/collectTarget";
    std::string cageExplode = "Sounds/cageExplode";
    std::string gingerbreadExplode = "Sounds/gingerbreadExplode";
    std::string gingerbread = "Sounds/gingerbread";
    std::string marshmallowExplode = "Sounds/marshmallowExplode";
    std::string collectibleExplode = "Sounds/collectibleExplode";
    std::string chocolateExplode = "Sounds/chocolateExplode";
    std::string rockCandyExplode = "Sounds/rockCandyExplode";
    std::string amazing = "Sounds/amazing";
    std::string exellent = "Sounds/exellent";
    std::string great = "Sounds/great";
    std::string star1 = "Sounds/star1";
    std::string star2 = "Sounds/star2";
    std::string star3 = "Sounds/star3";
    std::string buttonClick = "Sounds/buttonClick";
    std::string UIPopupTarget = "Sounds/UIPopupTarget";
    std::string UIPopupCompleted = "Sounds/UIPopupCompleted";
    std::string UIPopupWin = "Sounds/UIPopupWin";
    std::string UIPopupLose = "Sounds/UIPopupLose";
    std::string UIPopupNoMatches = "Sounds/UIPopupNoMatches";
    std::string singleBooster = "Sounds/singleBooster";
    std::string rowBooster = "Sounds/rowBooster";
    std::string columnBooster = "Sounds/columnBooster";
    std::string rainbowBooster = "Sounds/rainbowBooster";
    std::string ovenBooster = "Sounds/ovenBooster";

    // Throttle flags: set while a sound of the kind counts as playing.
    bool playingCookieCrush = false;
    bool playingBomb = false;
    bool playingBombExplode = false;
    bool playingColRowBreaker = false;
    bool playingColRowBreakerExplode = false;
    bool playingRainbow = false;
    bool playingRainbowExplode = false;
    bool playingDrop = false;
    bool playingWaffleExplode = false;
    bool playingCageExplode = false;
    bool playingMarshmallowExplode = false;
    bool playingChocolateExplode = false;
    bool playingRockCandyExplode = false;

    float delay = 0.3f; // the throttle window, seconds

private:
    bool SoundOn();
    const pv::SettingsStore* switchStore = nullptr; // the store the switch was last read from
    unsigned long long switchRevision = 0;          // and its revision then
    bool switchOn = true;
    void Throttled(bool& flag, const std::string& clip);
    pv::Routine ClearAfterDelay(bool& flag);
};

// Creates the manager's object (a later copy removes itself); for the long-lived makers.
void MakeAudioManager();
