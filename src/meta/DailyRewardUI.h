// DailyRewardUI.h: one day's tile in the daily reward popup: the day, its coins and its gift
// picture (a bigger heap each day), tinted by its state: claimed (with a tick over it), the one
// that may be claimed now (with a glow behind its gift), or still to come.
// Look next: DailyRewardsInterface.h lays the tiles out, GiftPopups.h builds them.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace pv
{
class Image;
class Text;
} // namespace pv

class DailyRewardUI : public pv::Component
{
  public:
    DailyRewardUI() { receivesUpdates = false; }

    pv::Handle<pv::Text> txtDay, txtReward;
    pv::Handle<pv::Image> imgBackground;
    pv::Handle<pv::Image> imgGift;                       // the coins of the day
    pv::Handle<pv::GameObject> claimedMark, currentMark; // the tick, the glow
    int day = 0;
    int reward = 0;
    bool isClaimed = false;
    bool isAvailable = false;
    pv::Color normalColor = pv::Color::white();
    pv::Color availableColor = pv::Color::Rgb8(255, 219, 120); // warm gold: take me
    pv::Color claimedColor = pv::Color::Rgb8(196, 226, 182);   // a quiet mint: done

    void Refresh();
};
