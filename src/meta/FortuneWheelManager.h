// FortuneWheelManager.h: the lucky spin, the popup the map's Spin button opens. A wheel of twelve
// equal sectors, each holding a prize (coins, or two of one of the eight boosters); a turn spins it
// five times round and a little more over 4 s (smoother-step easing) and pays the sector that
// stops under the pointer. One turn every 24 hours is free; paid turns cost SpinCost coins.
//
// The wheel is drawn with Sector1 at the top and the others following clockwise, 30 degrees
// apart; its prize pictures are placed from the sector fields, so the picture always matches the
// prize. The free turn's time is stored as decimal ticks ("LastFreeTurnTimeTicks", LocalTicks.h).
// A clock that reads earlier than the last free turn brings that time back to now: the next free
// turn is then 24 hours away on the clock the player has, never further. A stored count that
// cannot be read is logged and counts as absent. A popup closed while the wheel turns still pays
// the turn's prize.
// Look next: GiftPopups.h builds the popup, progress/GameData.h for the balance and stocks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "vocabulary/Enums.h"
#include "vocabulary/SettingsKeys.h"

namespace pv
{
class Image;
class Text;
} // namespace pv

class FortuneWheelManager : public pv::Component
{
  public:
    static inline const std::string& LAST_FREE_TURN_TIME_NAME = SettingsKeys::LastFreeTurnTimeTicks;

    int SpinCost = 25;          // coins a paid turn, a little more than the dearest coin prize
    static constexpr int kBoosterRewardCount = 2;
    int boosterRewardCount = kBoosterRewardCount; // boosters a booster prize
    // Prize pictures: 0 coins, 1 single, 2 row, 3 column, 4 rainbow, 5 oven, 6 begin five moves,
    // 7 begin rainbow, 8 begin bomb breaker.
    std::vector<std::string> awardImage;

    LUCKY_SPIN_REWARDS Sector1 = LUCKY_SPIN_REWARDS::THIRTY_COINS_REWARD;
    LUCKY_SPIN_REWARDS Sector2 = LUCKY_SPIN_REWARDS::SINGLE_BREAKER_REWARD;
    LUCKY_SPIN_REWARDS Sector3 = LUCKY_SPIN_REWARDS::ROW_BREAKER_REWARD;
    LUCKY_SPIN_REWARDS Sector4 = LUCKY_SPIN_REWARDS::TEN_COINS_REWARD;
    LUCKY_SPIN_REWARDS Sector5 = LUCKY_SPIN_REWARDS::COL_BREAKER_REWARD;
    LUCKY_SPIN_REWARDS Sector6 = LUCKY_SPIN_REWARDS::RAINBOW_BREAKER_REWARD;
    LUCKY_SPIN_REWARDS Sector7 = LUCKY_SPIN_REWARDS::TWENTY_COINS_REWARD;
    LUCKY_SPIN_REWARDS Sector8 = LUCKY_SPIN_REWARDS::OVEN_BREAKER_REWARD;
    LUCKY_SPIN_REWARDS Sector9 = LUCKY_SPIN_REWARDS::BEGIN_FIVE_MOVE_REWARD;
    LUCKY_SPIN_REWARDS Sector10 = LUCKY_SPIN_REWARDS::FIVE_COINS_REWARD;
    LUCKY_SPIN_REWARDS Sector11 = LUCKY_SPIN_REWARDS::BEGIN_RAINBOW_REWARD;
    LUCKY_SPIN_REWARDS Sector12 = LUCKY_SPIN_REWARDS::BEGIN_BOMB_BREAKER_REWARD;

    // Display.
    pv::Handle<pv::GameObject> freeTurnButton, paidTurnButton;
    pv::Handle<pv::GameObject> Circle; // turns
    pv::Handle<pv::Text> DeltaCoinsText, CurrentCoinsText, NextFreeTurnTimerText;
    pv::Handle<pv::Image> CoinsDeltaImage;
    pv::Handle<pv::GameObject> NextTurnTimerWrapper;
    pv::Handle<pv::GameObject> noTurnNote;     // in the buttons' place while neither may be pressed
    std::string spinClip = "Sounds/spinWheel"; // the pegs ticking by as the wheel slows

    int _turnCost = 25;
    int _currentCoinsAmount = 0;
    int _previousCoinsAmount = 0;
    bool _isStarted = false;
    float _sectorsAngles[12] = {30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360};
    float _finalAngle = 0;
    float _startAngle = 0;
    float _currentLerpRotationTime = 0;
    int _timerMaxHours = 24, _timerMaxMinutes = 0, _timerMaxSeconds = 0;
    int _timerRemainingHours = 0, _timerRemainingMinutes = 0, _timerRemainingSeconds = 0;
    int64_t _nextFreeTurnTime = 0; // ticks
    bool _isPaidTurnEnabled = true;
    bool _isFreeTurnEnabled = true;
    bool _isFreeTurnAvailable = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The prize of sector 1 to 12.
    LUCKY_SPIN_REWARDS Sector(int k) const;

    void TurnWheelButtonClick();
    void TurnWheelForFree();
    void TurnWheelForCoins();
    void TurnWheel(bool isFree);
    void SetNextFreeTime();
    void GiveAwardByAngle();
    void RewardCoins(LUCKY_SPIN_REWARDS award);
    // The prize of a sector under the pointer when the wheel stops turned by angle degrees (0,
    // -30, ..., -330); none for other angles.
    std::optional<LUCKY_SPIN_REWARDS> SectorAt(int angle) const;
    // Pays into the player's data and saves at once; the coins it paid (0 for boosters).
    static int PayPrize(LUCKY_SPIN_REWARDS award, int boosterCount);
    // A turn the game was stopped in the middle of (killed, or its popup's scene gone without a
    // removal) is paid once, when the map starts.
    static void PayUnfinishedTurn();
    void UpdateFreeTurnTimer();
    void ShowTurnButtons();
    void ShowFreeTurnButton();
    void ShowPaidTurnButton();
    void EnableFreeTurnButton();
    void DisableFreeTurnButton();
    void EnablePaidTurnButton();
    void DisablePaidTurnButton();
    pv::Routine HideCoinsDelta();
    pv::Routine UpdateCoinsAmount();

  private:
    void ShowDelta(const std::string& text, int picture);
    // Brings the wheel to rest on the sector drawn and pays it.
    void EndTurn();
    pv::RoutineHandle hiding, counting;
};
