// DailyRewards.cpp: the calendar's clock, what is due, claiming and forgetting.
#include "meta/DailyRewards.h"

#include "meta/DailyRewardsInterface.h"
#include "meta/LocalTicks.h"
#include "meta/MapScene.h"
#include "platform/Engine.h"
#include "presentation/AudioManager.h"
#include "progress/GameData.h"
#include "vocabulary/SettingsKeys.h"

using namespace pv;

// Works out which day's gift is due from the last claim in PlayerPrefs and the current clock, and
// pays it. CheckRewards does the working out; ClaimPrize pays only the day it left in
// availableReward, stores the claim and runs CheckRewards again, so the same day is no longer due.
// Once Initialize has run, Update refreshes timer every frame, and CheckRewards also reads the
// clock itself before comparing times.
DailyRewards* DailyRewards::single = nullptr;

DailyRewards* DailyRewards::Existing()
{
    if (single) return single;
    // Finds a calendar object whose Awake has not set single yet, so that instance() does not make
    // a second one beside it.
    GameObject* o = GameObject::Find("DailyRewards");
    return o ? o->GetComponent<DailyRewards>() : nullptr;
}

DailyRewards& DailyRewards::instance()
{
    if (DailyRewards* found = Existing()) return *found;
    GameObject* o = GameObject::Create("DailyRewards");
    DontDestroyOnLoad(o);
    return *o->AddComponent<DailyRewards>();
}

void DailyRewards::Awake()
{
    // The first calendar to wake keeps the role; a later one leaves the pointer alone, and
    // OnDestroy clears it only for its holder.
    if (!single) single = this;
}

void DailyRewards::OnDestroy()
{
    if (single == this) single = nullptr;
}

// The calendar follows the game's clock (plus what the testing controls added), so time spent in
// the background or with the game closed counts as it passes.
void DailyRewards::Update()
{
    if (isInitialized) ReadClock();
}

void DailyRewards::ReadClock()
{
    timer = LocalTicks::Now() + advance;
}

void DailyRewards::Initialize()
{
    ReadClock();
    isInitialized = true;
}

void DailyRewards::CheckRewards()
{
    Initialize(); // or read the clock afresh
    const std::string text = PlayerPrefs::GetString(SettingsKeys::LastRewardTime, "");
    lastReward = PlayerPrefs::GetInt(SettingsKeys::LastReward, 0);
    const int days = static_cast<int>(rewards.size());
    if (text.empty())
    {
        availableReward = 1;
        lastReward = 0;
        return;
    }
    const std::optional<int64_t> last = LocalTicks::ParseRoundTrip(text);
    if (!last)
    {
        Log::Write("Daily rewards: the last claim time \"" + text +
                   "\" cannot be read; the row starts again");
        availableReward = 1;
        lastReward = 0;
        return;
    }
    lastRewardTime = *last;
    if (timer < lastRewardTime)
    {
        Log::Write("Daily rewards: the clock reads earlier than the last claim; the wait counts from now");
        // The corrected time is stored as well, so the next check measures from this same moment
        // instead of correcting again.
        lastRewardTime = timer;
        PlayerPrefs::SetString(SettingsKeys::LastRewardTime, LocalTicks::RoundTripText(lastRewardTime));
    }
    // Counts whole 24-hour periods, not calendar dates: 23 hours give 0, 47 hours give 1. timer is
    // not below lastRewardTime here, so the gap cannot be negative.
    const int64_t gap = (timer - lastRewardTime) / LocalTicks::kPerDay;
    if (gap == 0)
        availableReward = 0; // today's gift is taken
    else if (gap == 1 && lastReward >= 0 && lastReward < days)
        availableReward = lastReward + 1;
    else
    {
        // A gap of two days or more, the end of the row, or a day the row does not have.
        availableReward = 1;
        // With seven days, a lastReward of 3 and a gap of 1 make day 4 due, while a lastReward of
        // 7 ends up here and makes day 1 due with no tile claimed.
        lastReward = 0;
    }
}

void DailyRewards::ClaimPrize(int day)
{
    const int days = static_cast<int>(rewards.size());
    if (day >= 1 && day <= days && day == availableReward)
    {
        // Walks a copy of the list, so a listener may be added or removed during the calls without
        // upsetting the loop.
        for (const Handle<DailyRewardsInterface>& listener : std::vector(onClaimPrize))
            if (DailyRewardsInterface* popup = listener.Get()) popup->OnClaimPrize(day);
        // The claim is stored before the coins are added, so a run cut short between the two does
        // not find the same day due again.
        PlayerPrefs::SetInt(SettingsKeys::LastReward, availableReward);
        PlayerPrefs::SetString(SettingsKeys::LastRewardTime, LocalTicks::RoundTripText(timer));
        PlayerPrefs::Save();
        if (GameData* data = GameData::instance)
            data->SavePlayerCoin(data->playerCoin + rewards[static_cast<size_t>(day - 1)]);
        if (AudioManager::instance) AudioManager::instance->CoinAddAudio();
        if (MapScene* map = MapScene::Find()) map->UpdateCoinAmountLabel();
    }
    else if (day >= 1 && lastReward >= day)
    {
        for (const Handle<DailyRewardsInterface>& listener : std::vector(onPrizeAlreadyClaimed))
            if (DailyRewardsInterface* popup = listener.Get()) popup->OnPrizeAlreadyClaimed(day);
    }
    CheckRewards();
}

void DailyRewards::Reset()
{
    // Only the stored keys go; the fields keep their old values until the next CheckRewards.
    PlayerPrefs::DeleteKey(SettingsKeys::LastReward);
    PlayerPrefs::DeleteKey(SettingsKeys::LastRewardTime);
}
