// DailyRewardsInterface.cpp: the popup's tiles, its countdown, its buttons and its testing controls.
#include "meta/DailyRewardsInterface.h"

#include <algorithm>

#include "meta/DailyRewardUI.h"
#include "meta/DailyRewards.h"
#include "meta/GiftPopups.h"
#include "meta/LocalTicks.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "presentation/AudioManager.h"

using namespace pv;

namespace
{

// Shows the calendar as tiles with a Claim button or a countdown, and passes clicks on to it.
// Start registers the popup as a listener, and OnDestroy takes it off both lists again through
// this helper. The claim and testing handlers change the calendar first and then call UpdateUI,
// which builds the tiles from what CheckRewards last worked out. A successful claim comes back
// through OnClaimPrize while ClaimPrize is still running, and that opens the panel with the coins
// won.
void Forget(std::vector<Handle<DailyRewardsInterface>>& listeners, const DailyRewardsInterface* popup)
{
    // Empty handles are removed along with this popup's own.
    std::erase_if(listeners, [popup](const Handle<DailyRewardsInterface>& h) { return !h || h == popup; });
}

} // namespace

void DailyRewardsInterface::Start()
{
    DailyRewards& calendar = DailyRewards::instance();
    // Must come before UpdateUI, which only reads the calendar's results and does not work them
    // out.
    calendar.CheckRewards();
    calendar.onClaimPrize.push_back(Handle<DailyRewardsInterface>(this));
    calendar.onPrizeAlreadyClaimed.push_back(Handle<DailyRewardsInterface>(this));
    if (GameObject* panel = panelReward.Get()) panel->SetActive(false);
    UpdateUI();
}

void DailyRewardsInterface::OnDestroy()
{
    // Existing is used here because instance() would make a new calendar if the old one had
    // already been destroyed.
    if (DailyRewards* calendar = DailyRewards::Existing())
    {
        Forget(calendar->onClaimPrize, this);
        Forget(calendar->onPrizeAlreadyClaimed, this);
    }
}

void DailyRewardsInterface::Update()
{
    Text* due = txtTimeDue.Get();
    // UpdateUI hides this text while a gift is due, so there is nothing to count down then.
    if (!due || !due->gameObject->activeSelf()) return;
    DailyRewards& calendar = DailyRewards::instance();
    calendar.ReadClock();
    // The wait ends one day after the last claim: five hours after it, 19 hours remain.
    const int64_t remaining = calendar.lastRewardTime + LocalTicks::kPerDay - calendar.timer;
    // Past due, or further off than a day (the clock went back while the popup was open): look again.
    if (remaining > 0 && remaining <= LocalTicks::kPerDay)
        due->text = "Return in " + LocalTicks::Countdown(remaining) + " to claim your reward";
    else
    {
        calendar.CheckRewards();
        // Once a gift is due this hides the text, so the tiles are not rebuilt again on the next
        // frame.
        UpdateUI();
    }
}

Vector3 DailyRewardsInterface::CellPosition(int i, int count) const
{
    // At least one column, because the lines below divide by this.
    const int perRow = std::max(1, columns);
    // Rounds up, so 7 tiles in 4 columns make 2 rows, the last with 3 tiles.
    const int rows = (count + perRow - 1) / perRow;
    const int row = i / perRow;
    const int inRow = row == rows - 1 ? count - row * perRow : perRow;
    const float stepX = cellSize.x + spacing.x, stepY = cellSize.y + spacing.y;
    // Positions are centred on the grid's origin, with the first row on top. With 7 tiles and the
    // default sizes the steps are 144 and 186: tile 0 stands at (-216, 93), and tile 4, first in
    // the row of three, at (-144, -93).
    return {(static_cast<float>(i % perRow) - (inRow - 1) / 2.0f) * stepX,
            ((rows - 1) / 2.0f - static_cast<float>(row)) * stepY, 0};
}

void DailyRewardsInterface::UpdateUI()
{
    GameObject* grid = dailyRewardsGroup.Get();
    if (!grid) return;
    // The old tiles leave at the end of the frame; hidden now, they never show beside the new ones.
    for (const auto& child : grid->Children())
    {
        child->SetActive(false);
        Destroy(child.get());
    }
    const DailyRewards& calendar = DailyRewards::instance();
    const int count = static_cast<int>(calendar.rewards.size());
    bool anyAvailable = false;
    for (int i = 0; i < count; ++i)
    {
        GameObject* tile = Templates::Instantiate(dailyRewardPrefab, grid, CellPosition(i, count));
        tile->name = "Day" + std::to_string(i + 1);
        tile->localScale = {1, 1, 1};
        DailyRewardUI* ui = tile->GetComponent<DailyRewardUI>();
        if (!ui) continue;
        ui->day = i + 1;
        ui->reward = calendar.rewards[static_cast<size_t>(i)];
        ui->isAvailable = i + 1 == calendar.availableReward;
        // lastReward holds a single day, and the days before it count as claimed too: a value of 3
        // marks tiles 1 to 3.
        ui->isClaimed = calendar.lastReward >= i + 1;
        ui->Refresh();
        anyAvailable = anyAvailable || ui->isAvailable;
    }
    if (GameObject* claim = btnClaim.Get()) claim->SetActive(anyAvailable);
    if (Text* due = txtTimeDue.Get())
    {
        due->gameObject->SetActive(!anyAvailable);
        // This can be zero or negative while a gift is due, but the text is hidden in that case.
        const int64_t remaining = calendar.lastRewardTime + LocalTicks::kPerDay - calendar.timer;
        due->text = "Return in " + LocalTicks::Countdown(remaining) + " to claim your reward";
    }
}

void DailyRewardsInterface::OnClaimClick()
{
    DailyRewards& calendar = DailyRewards::instance();
    // When nothing is due this passes 0, which ClaimPrize neither pays nor reports to the
    // listeners.
    calendar.ClaimPrize(calendar.availableReward);
    UpdateUI();
}

void DailyRewardsInterface::OnClaimPrize(int day)
{
    const DailyRewards& calendar = DailyRewards::instance();
    if (day < 1 || day > static_cast<int>(calendar.rewards.size())) return;
    GameObject* panel = panelReward.Get();
    if (!panel) return;
    panel->SetActive(true);
    // Starts the panel small so that it pops up; the easing overshoots full size slightly before
    // settling.
    panel->localScale = {0.2f, 0.2f, 1};
    Tweens::ScaleTo(panel, {1, 1, 1}, 0.35f).SetEase(Ease::EaseOutBack);
    if (Text* t = txtReward.Get())
        t->text = "You got " + std::to_string(calendar.rewards[static_cast<size_t>(day - 1)]) + " coins!";
    if (Image* gift = imgReward.Get()) gift->picture = GiftPopups::DayGiftPicture(day);
}

void DailyRewardsInterface::OnPrizeAlreadyClaimed(int) {}

void DailyRewardsInterface::OnCloseRewardsClick()
{
    if (GameObject* panel = panelReward.Get()) panel->SetActive(false);
}

void DailyRewardsInterface::OnResetClick()
{
    DailyRewards& calendar = DailyRewards::instance();
    calendar.Reset();
    // CheckRewards leaves lastRewardTime alone when no claim is stored, so it is cleared here.
    calendar.lastRewardTime = 0;
    calendar.CheckRewards();
    UpdateUI();
}

void DailyRewardsInterface::OnAdvanceDayClick()
{
    DailyRewards& calendar = DailyRewards::instance();
    // The offset adds up over clicks, and Reset does not clear it. One click after a claim brings
    // the next day; two without a claim between them start the row again at day 1.
    calendar.advance += LocalTicks::kPerDay;
    calendar.CheckRewards();
    UpdateUI();
}

void DailyRewardsInterface::OnAdvanceHourClick()
{
    DailyRewards& calendar = DailyRewards::instance();
    calendar.advance += LocalTicks::kPerHour;
    calendar.CheckRewards();
    UpdateUI();
}

void DailyRewardsInterface::ButtonClickAudio()
{
    if (AudioManager::instance) AudioManager::instance->ButtonClickAudio();
}
