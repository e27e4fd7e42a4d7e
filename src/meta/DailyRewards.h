// DailyRewards.h: the daily reward calendar: a row of days with a coin gift each. The player
// claims at most once per 24 hours; a claim 24 to 48 hours after the previous one moves one day
// along the row, a longer gap (or the end of the row) starts it again. The time and the day of the
// last claim live in the settings store ("LastRewardTime" as round-trip text, "LastReward").
//
// The calendar reads the game's local clock. A clock that reads earlier than the last claim (moved
// back, or reset) pays nothing, and the wait counts from the moment that was noticed: the last
// claim time is brought back to that moment, so the next gift comes 24 hours later on the clock
// the player now has, never later than that, and moving the clock back twice pays nothing either.
// A stored time that cannot be read is logged and counts as no claim at all.
// Look next: DailyRewardsInterface.h for the popup, LocalTicks.h for the stored times.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

class DailyRewardsInterface;

class DailyRewards : public pv::Component
{
  public:
    // The running calendar: the one already made, or one found among the live objects, or a new
    // one on an object of its own that survives scene changes.
    static DailyRewards& instance();
    // The running calendar, or null; never makes one.
    static DailyRewards* Existing();

    // Coins of day 1, 2, ...; the row is as long as the list. A week that ends on a gift worth
    // coming back for, about what a three-star win pays at its start.
    std::vector<int> rewards{10, 15, 20, 25, 30, 40, 60};

    int64_t timer = 0;          // now, in ticks (LocalTicks.h), set when first needed
    int64_t lastRewardTime = 0; // the last claim, in ticks
    int availableReward = 0;    // the day that may be claimed now, 1-based; 0 when nothing is due
    int lastReward = 0;         // the day of the last claim; 0 when the row starts over
    bool isInitialized = false;
    // The testing controls move the calendar's clock ahead of the game's clock by this much.
    int64_t advance = 0;

    // The popups that hear of claims; each is told the day.
    std::vector<pv::Handle<DailyRewardsInterface>> onClaimPrize, onPrizeAlreadyClaimed;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Initialize();
    // Sets timer from the game's clock (and what the testing controls added).
    void ReadClock();
    // Works out availableReward and lastReward from the store and the clock.
    void CheckRewards();
    // Pays the day when it is the one due; tells the listeners either way; checks again.
    void ClaimPrize(int day);
    // Forgets every claim.
    void Reset();

  private:
    static DailyRewards* single;
};
