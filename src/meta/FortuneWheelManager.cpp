// FortuneWheelManager.cpp: the wheel's start, its frame, taking a turn and paying the prize.
#include "meta/FortuneWheelManager.h"

#include <algorithm>
#include <cmath>

#include "meta/LocalTicks.h"
#include "meta/MapScene.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "presentation/AudioManager.h"
#include "progress/GameData.h"
#include "vocabulary/SettingsKeys.h"

using namespace pv;

namespace
{

// Runs a twelve-sector prize wheel with a timed free turn and turns paid in coins. Each Update
// picks the buttons, counts down the wait and eases the wheel towards its final angle. TurnWheel
// draws the prize before the wheel moves and saves it as pending; EndTurn, or OnDestroy in
// mid-turn, works out the same prize from that angle, clears the pending mark and pays.
// PayUnfinishedTurn pays a mark that a stopped game left behind. _isStarted keeps turns from
// overlapping.
constexpr float kTurnSeconds = 4;

void Show(const Handle<GameObject>& o, bool shown)
{
    if (GameObject* g = o.Get()) g->SetActive(shown);
}

void RefreshMapCoins()
{
    if (MapScene* map = MapScene::Find()) map->UpdateCoinAmountLabel();
}

} // namespace

LUCKY_SPIN_REWARDS FortuneWheelManager::Sector(int k) const
{
    const LUCKY_SPIN_REWARDS sectors[] = {Sector1, Sector2, Sector3, Sector4,  Sector5,  Sector6,
                                          Sector7, Sector8, Sector9, Sector10, Sector11, Sector12};
    // Sectors count from 1 and the array from 0. The clamp keeps a stray number inside the array:
    // 0 gives Sector1, 13 gives Sector12.
    return sectors[std::clamp(k, 1, 12) - 1];
}

void FortuneWheelManager::Start()
{
    const GameData* data = GameData::instance;
    _currentCoinsAmount = _previousCoinsAmount = data ? data->playerCoin : 0;
    _turnCost = SpinCost;
    if (Text* t = CurrentCoinsText.Get()) t->text = std::to_string(_currentCoinsAmount);
    if (Text* t = DeltaCoinsText.Get()) t->gameObject->SetActive(false);
    if (_isFreeTurnEnabled)
    {
        // A new player's first turn is free at once.
        if (!PlayerPrefs::HasKey(LAST_FREE_TURN_TIME_NAME))
            PlayerPrefs::SetString(LAST_FREE_TURN_TIME_NAME,
                                   LocalTicks::DecimalText(LocalTicks::Now() - 7 * LocalTicks::kPerDay));
        // The order matters: SetNextFreeTime switches the free turn off, and UpdateFreeTurnTimer
        // switches it on again if the wait is already over, so the buttons chosen below are right
        // from the start.
        SetNextFreeTime();
        UpdateFreeTurnTimer();
    }
    else
        Show(NextTurnTimerWrapper, false);
    ShowTurnButtons();
}

// Works out when the next free turn is due: the saved time of the last one plus the full wait.
// With a wait of 24 hours, a turn taken at 10:00 makes the next one due at 10:00 the following
// day. With nothing saved the wait counts from now. The free turn is left switched off, so
// UpdateFreeTurnTimer has to run afterwards to find out whether it is due.
void FortuneWheelManager::SetNextFreeTime()
{
    _timerRemainingHours = _timerMaxHours;
    _timerRemainingMinutes = _timerMaxMinutes;
    _timerRemainingSeconds = _timerMaxSeconds;
    const int64_t now = LocalTicks::Now();
    int64_t last = now;
    const std::string text = PlayerPrefs::GetString(LAST_FREE_TURN_TIME_NAME, "");
    if (!text.empty())
    {
        if (const std::optional<int64_t> stored = LocalTicks::ParseDecimal(text))
            last = *stored;
        else
        {
            Log::Write("Lucky spin: the last free turn time \"" + text +
                       "\" cannot be read; it is taken as absent");
            last = now - 7 * LocalTicks::kPerDay;
            // Replaces the unreadable text, so the next call can parse it and does not log the
            // message again.
            PlayerPrefs::SetString(LAST_FREE_TURN_TIME_NAME, LocalTicks::DecimalText(last));
        }
    }
    // A last turn in the future would stretch the wait beyond its full length by as much as the
    // clock went back.
    if (last > now)
    {
        Log::Write("Lucky spin: the clock reads earlier than the last free turn; the wait counts from now");
        last = now;
        PlayerPrefs::SetString(LAST_FREE_TURN_TIME_NAME, LocalTicks::DecimalText(last));
    }
    _nextFreeTurnTime = last + _timerMaxHours * LocalTicks::kPerHour +
                        _timerMaxMinutes * 60 * LocalTicks::kPerSecond +
                        _timerMaxSeconds * LocalTicks::kPerSecond;
    _isFreeTurnAvailable = false;
}

void FortuneWheelManager::Update()
{
    // Runs before the turn is advanced, so after EndTurn the buttons come back with the next
    // frame's Update.
    ShowTurnButtons();
    if (_isFreeTurnEnabled) UpdateFreeTurnTimer();
    if (!_isStarted) return;
    _currentLerpRotationTime += Time::deltaTime();
    if (_currentLerpRotationTime > kTurnSeconds)
    {
        EndTurn();
        return;
    }
    const float t = _currentLerpRotationTime / kTurnSeconds;
    // An easing curve that is flat at both ends, so the wheel starts and stops gently. Halfway, at
    // t = 0.5, it gives 0.125 * (0.5 * -12 + 10) = 0.5.
    const float e = t * t * t * (t * (6 * t - 15) + 10);
    if (GameObject* wheel = Circle.Get())
        wheel->localRotation = _startAngle + (_finalAngle - _startAngle) * e;
}

void FortuneWheelManager::EndTurn()
{
    _currentLerpRotationTime = kTurnSeconds;
    // Cleared before the prize is paid, so OnDestroy does not pay the same turn again.
    _isStarted = false;
    // Drops the full turns and keeps the sign: -1890 becomes -90, and -2160 becomes 0. The next
    // turn starts from this angle.
    _startAngle = std::fmod(_finalAngle, 360.0f);
    // The wheel rests exactly on the sector it pays.
    if (GameObject* wheel = Circle.Get()) wheel->localRotation = _startAngle;
    GiveAwardByAngle();
    if (hiding) hiding.Stop();
    hiding = StartCoroutine(HideCoinsDelta());
}

// Closing the popup (or leaving the map) in the middle of a turn still pays what the turn drew.
void FortuneWheelManager::OnDestroy()
{
    if (!_isStarted) return;
    _isStarted = false;
    _startAngle = std::fmod(_finalAngle, 360.0f);
    GiveAwardByAngle();
}

void FortuneWheelManager::UpdateFreeTurnTimer()
{
    // Once due, a free turn stays due until SetNextFreeTime clears the flag; the clock is not
    // asked again.
    if (_isFreeTurnAvailable) return;
    const int64_t span = _timerMaxHours * LocalTicks::kPerHour +
                         _timerMaxMinutes * 60 * LocalTicks::kPerSecond +
                         _timerMaxSeconds * LocalTicks::kPerSecond;
    int64_t remaining = _nextFreeTurnTime - LocalTicks::Now();
    // Right after a turn the remainder equals the full wait and from then on it shrinks, so a
    // larger one means the clock was moved.
    if (remaining > span)
    {
        SetNextFreeTime(); // the clock went back while the wheel was open
        remaining = _nextFreeTurnTime - LocalTicks::Now();
    }
    // Part of a second is cut off, so the turn counts as ready when less than one second is left.
    // 3725 seconds split into 1 hour, 2 minutes and 5 seconds.
    const int64_t seconds = remaining > 0 ? remaining / LocalTicks::kPerSecond : 0;
    _timerRemainingHours = static_cast<int>(seconds / 3600);
    _timerRemainingMinutes = static_cast<int>(seconds / 60 % 60);
    _timerRemainingSeconds = static_cast<int>(seconds % 60);
    Text* text = NextFreeTurnTimerText.Get();
    if (_timerRemainingHours > 0 || _timerRemainingMinutes > 0 || _timerRemainingSeconds > 0)
    {
        if (text) text->text = "  " + LocalTicks::Countdown(remaining);
    }
    else
    {
        if (text) text->text = "  Ready!";
        _isFreeTurnAvailable = true;
    }
}

// While the wheel rests, exactly one of three things shows: the free button, the paid button or
// the note that no turn can be had. A free turn that is due hides the paid button.
void FortuneWheelManager::ShowTurnButtons()
{
    // While the wheel turns neither button shows: one turn at a time.
    if (_isFreeTurnAvailable && !_isStarted)
        ShowFreeTurnButton();
    else if (_isPaidTurnEnabled && !_isStarted && _currentCoinsAmount >= _turnCost)
        ShowPaidTurnButton();
    else
    {
        DisableFreeTurnButton();
        DisablePaidTurnButton();
    }
    Show(noTurnNote,
         !_isStarted && !_isFreeTurnAvailable && (!_isPaidTurnEnabled || _currentCoinsAmount < _turnCost));
}

void FortuneWheelManager::ShowFreeTurnButton()
{
    EnableFreeTurnButton();
    DisablePaidTurnButton();
}

void FortuneWheelManager::ShowPaidTurnButton()
{
    EnablePaidTurnButton();
    DisableFreeTurnButton();
}

void FortuneWheelManager::EnableFreeTurnButton()
{
    Show(freeTurnButton, true);
}
void FortuneWheelManager::DisableFreeTurnButton()
{
    Show(freeTurnButton, false);
}
void FortuneWheelManager::EnablePaidTurnButton()
{
    Show(paidTurnButton, true);
}
void FortuneWheelManager::DisablePaidTurnButton()
{
    Show(paidTurnButton, false);
}

// One click serves both kinds of turn and takes the free one first, so no coins are spent while a
// free turn is due.
void FortuneWheelManager::TurnWheelButtonClick()
{
    if (_isFreeTurnAvailable)
        TurnWheel(true);
    else if (_isPaidTurnEnabled && _currentCoinsAmount >= _turnCost)
        TurnWheel(false);
}

void FortuneWheelManager::TurnWheelForFree()
{
    TurnWheel(true);
}
void FortuneWheelManager::TurnWheelForCoins()
{
    TurnWheel(false);
}

void FortuneWheelManager::TurnWheel(bool isFree)
{
    // One turn at a time; a free turn only when one is due; a paid one only with the coins for it.
    GameData* data = GameData::instance;
    if (_isStarted) return;
    if (isFree && !_isFreeTurnAvailable) return;
    // Both the saved coins and the wheel's own count must cover the cost. The test of data also
    // protects the paid steps at the end, which use it unchecked; a free turn returns before them.
    if (!isFree &&
        (!_isPaidTurnEnabled || !data || data->playerCoin < _turnCost || _currentCoinsAmount < _turnCost))
        return;

    _currentLerpRotationTime = 0;
    for (int k = 0; k < 12; ++k) _sectorsAngles[k] = 30.0f * static_cast<float>(k + 1);
    // The draw is an index into the twelve angles, so it must stay within 0 to 11. A draw of 2
    // gives -(90 + 1800) = -1890, which comes to rest at -90, and SectorAt reads that as sector
    // 10.
    const int drawn = Random::Range(0, 12);
    _finalAngle = -(_sectorsAngles[drawn] + 1800); // five full turns and the stop angle, clockwise
    _isStarted = true;
    // The prize is known now: kept until it is paid, so a game stopped mid-turn still pays it.
    if (auto prize = SectorAt(static_cast<int>(std::fmod(_finalAngle, 360.0f))))
    {
        // The mark is the reward's number, which PayUnfinishedTurn casts back; renumbering the
        // rewards would change what an already saved mark pays.
        PlayerPrefs::SetInt(SettingsKeys::LuckySpinPending, static_cast<int>(*prize));
        PlayerPrefs::Save();
    }
    // Taken before the cost comes off, so the label counts down from the old amount.
    _previousCoinsAmount = _currentCoinsAmount;
    if (AudioManager::instance) AudioManager::instance->PlaySingleSound(spinClip);

    if (isFree)
    {
        // Must be written before SetNextFreeTime, which reads this key back; otherwise the wait
        // would count from the previous free turn. The wait starts with the turn, not with its
        // end.
        PlayerPrefs::SetString(LAST_FREE_TURN_TIME_NAME, LocalTicks::DecimalText(LocalTicks::Now()));
        PlayerPrefs::Save();
        SetNextFreeTime();
        UpdateFreeTurnTimer();
        return;
    }
    _currentCoinsAmount -= _turnCost;
    ShowDelta("-" + std::to_string(_turnCost), 0);
    if (AudioManager::instance) AudioManager::instance->CoinPayAudio();
    data->SavePlayerCoin(data->playerCoin - _turnCost);
    RefreshMapCoins();
    if (hiding) hiding.Stop();
    hiding = StartCoroutine(HideCoinsDelta());
    // A count still running would go on writing the same label as the new one.
    if (counting) counting.Stop();
    counting = StartCoroutine(UpdateCoinsAmount());
}

std::optional<LUCKY_SPIN_REWARDS> FortuneWheelManager::SectorAt(int angle) const
{
    // The wheel at rest turned by 0, -30, ..., -330 degrees shows sector 1, 12, ..., 2 under the pointer.
    if (angle > 0 || angle <= -360 || angle % 30 != 0) return std::nullopt;
    // -30 gives 13 - 1 = 12 and -330 gives 13 - 11 = 2. An angle of 0 would give 13, so it is
    // handled apart.
    return Sector(angle == 0 ? 1 : 13 + angle / 30);
}

void FortuneWheelManager::GiveAwardByAngle()
{
    // The cast loses nothing, since the wheel stops on multiples of 30, which a float holds
    // exactly.
    const std::optional<LUCKY_SPIN_REWARDS> prize = SectorAt(static_cast<int>(_startAngle));
    if (!prize) return;
    PlayerPrefs::DeleteKey(SettingsKeys::LuckySpinPending);
    PlayerPrefs::Save();
    RewardCoins(*prize);
}

// Books the prize in the game data and leaves the wheel's labels and sounds alone, so a live turn
// and a leftover one can share it. It returns the coin amount of a coin prize and 0 for anything
// else.
int FortuneWheelManager::PayPrize(LUCKY_SPIN_REWARDS award, int boosterCount)
{
    GameData* data = GameData::instance;
    const int value = static_cast<int>(award);
    if (value >= 0 && value <= 3)
    {
        const int amounts[] = {5, 10, 20, 30};
        if (data) data->SavePlayerCoin(data->playerCoin + amounts[value]);
        return amounts[value];
    }
    if (value >= 4 && value <= 11 && data)
    {
        // The order must follow the reward numbers 4 to 11: reward 6 takes stocks[2], the column
        // breaker.
        int GameData::*const stocks[] = {&GameData::singleBreaker, &GameData::rowBreaker,
                                         &GameData::columnBreaker, &GameData::rainbowBreaker,
                                         &GameData::ovenBreaker,   &GameData::beginFiveMoves,
                                         &GameData::beginRainbow,  &GameData::beginBombBreaker};
        data->*stocks[value - 4] += boosterCount;
        data->SaveGameData(data->PrepareGameData());
    }
    return 0;
}

void FortuneWheelManager::PayUnfinishedTurn()
{
    if (!PlayerPrefs::HasKey(SettingsKeys::LuckySpinPending)) return;
    const int value = PlayerPrefs::GetInt(SettingsKeys::LuckySpinPending, -1);
    // Forgotten before it is paid: a stop in between loses the prize rather than paying it twice.
    PlayerPrefs::DeleteKey(SettingsKeys::LuckySpinPending);
    PlayerPrefs::Save();
    // The mark is already gone here, so a number outside the rewards is dropped for good; the
    // default of -1 ends here too.
    if (value < 0 || value > 11) return;
    Log::Write("the wheel's last turn was not paid: it is paid now");
    PayPrize(static_cast<LUCKY_SPIN_REWARDS>(value), kBoosterRewardCount);
}

void FortuneWheelManager::RewardCoins(LUCKY_SPIN_REWARDS award)
{
    const int value = static_cast<int>(award);
    if (value >= 0 && value <= 3)
    {
        const int amount = PayPrize(award, boosterRewardCount);
        // The wheel keeps its own count beside the saved coins; both must rise, or the label and
        // the paid button would work from the old amount.
        _currentCoinsAmount += amount;
        ShowDelta("+" + std::to_string(amount), 0);
        if (counting) counting.Stop();
        counting = StartCoroutine(UpdateCoinsAmount());
        if (AudioManager::instance) AudioManager::instance->CoinAddAudio();
        RefreshMapCoins();
    }
    else if (value >= 4 && value <= 11)
    {
        // Picture 0 belongs to coins, so rewards 4 to 11 use pictures 1 to 8.
        ShowDelta("+" + std::to_string(boosterRewardCount), value - 3);
        PayPrize(award, boosterRewardCount);
        if (AudioManager::instance) AudioManager::instance->CoinAddAudio();
    }
    else
        Log::Write("Default award");
}

void FortuneWheelManager::ShowDelta(const std::string& text, int picture)
{
    Text* delta = DeltaCoinsText.Get();
    if (!delta) return;
    delta->text = text;
    delta->gameObject->SetActive(true);
    // A picture number outside the list leaves the old picture in place; the text shows anyway.
    if (Image* image = CoinsDeltaImage.Get();
        image && picture >= 0 && picture < static_cast<int>(awardImage.size()))
        image->picture = awardImage[static_cast<size_t>(picture)];
}

// Whoever starts this stops the earlier one first, or the old timer would hide a newer text too
// soon.
Routine FortuneWheelManager::HideCoinsDelta()
{
    co_await WaitSeconds(1);
    if (Text* delta = DeltaCoinsText.Get()) delta->gameObject->SetActive(false);
}

Routine FortuneWheelManager::UpdateCoinsAmount()
{
    float elapsed = 0;
    while (elapsed < 0.5f)
    {
        elapsed += Time::deltaTime();
        // The factor 2 brings the count to its end after half a second: going from 100 to 80, the
        // label reads 90 after a quarter of a second.
        const float shown = Lerp(static_cast<float>(_previousCoinsAmount),
                                 static_cast<float>(_currentCoinsAmount), std::min(1.0f, 2 * elapsed));
        if (Text* t = CurrentCoinsText.Get()) t->text = std::to_string(static_cast<int>(std::floor(shown)));
        co_await WaitEndOfFrame();
    }
    // Moved on only when the count ends: a count stopped halfway leaves the old start value. The
    // label then gets the exact whole number, whatever the last frame showed.
    _previousCoinsAmount = _currentCoinsAmount;
    if (Text* t = CurrentCoinsText.Get()) t->text = std::to_string(_currentCoinsAmount);
}
