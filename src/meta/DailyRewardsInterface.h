// DailyRewardsInterface.h: the daily reward popup the map's Daily button opens. Its tiles show
// the row of days (claimed, today's, still to come); under them the Claim button while a gift is
// due, or else the time left until the next one, counted down every frame. Claiming shows a panel
// with the coins won. OnResetClick, OnAdvanceDayClick and OnAdvanceHourClick are testing controls:
// the popup has no buttons for them, only tests call them.
// Look next: DailyRewards.h for the rules, DailyRewardUI.h for a tile, GiftPopups.h builds it.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace pv
{
class Image;
class Text;
} // namespace pv

class DailyRewardsInterface : public pv::Component
{
  public:
    std::string dailyRewardPrefab;          // the tile's template
    pv::Handle<pv::GameObject> panelReward; // announces the coins won
    pv::Handle<pv::Text> txtReward;         // on the panel
    pv::Handle<pv::Image> imgReward;        // the panel's gift picture
    pv::Handle<pv::GameObject> btnClaim;
    pv::Handle<pv::Text> txtTimeDue;
    pv::Handle<pv::GameObject> dailyRewardsGroup; // the grid the tiles stand in

    // The grid: cells of cellSize, spacing between them, columns a row; a shorter last row is centred.
    pv::Vector2 cellSize{132, 172};
    pv::Vector2 spacing{12, 14};
    int columns = 4;

    void Start() override;
    void OnDestroy() override;
    void Update() override;

    // Makes the tiles afresh from the calendar, and shows the Claim button or the time due.
    void UpdateUI();
    // Where tile i of count stands in the grid.
    pv::Vector3 CellPosition(int i, int count) const;

    void OnClaimClick();
    void OnCloseRewardsClick();
    void OnResetClick();
    void OnAdvanceDayClick();
    void OnAdvanceHourClick();
    void ButtonClickAudio();

    // Listeners of the calendar.
    void OnClaimPrize(int day);
    void OnPrizeAlreadyClaimed(int day);
};
