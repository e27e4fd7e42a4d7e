// DailyRewardUI.cpp: a tile shows its state.
#include "meta/DailyRewardUI.h"

#include "meta/GiftPopups.h"
#include "platform/Render.h"

using namespace pv;

// Redraws one tile from its day, its reward and its two state flags; whoever sets those fields
// must call this afterwards, because the tile receives no updates of its own.
void DailyRewardUI::Refresh()
{
    if (Text* t = txtDay.Get()) t->text = "Day " + std::to_string(day);
    if (Text* t = txtReward.Get()) t->text = std::to_string(reward);
    if (Image* background = imgBackground.Get())
    {
        background->color = normalColor;
        if (isAvailable) background->color = availableColor;
        if (isClaimed) background->color = claimedColor; // claimed wins
    }
    if (Image* gift = imgGift.Get())
    {
        gift->picture = GiftPopups::DayGiftPicture(day);
        gift->color.a = isClaimed ? 0.55f : 1.0f; // the tick reads over a faded gift
    }
    if (GameObject* mark = claimedMark.Get()) mark->SetActive(isClaimed);
    // The glow needs the gift to be unclaimed as well, so a tile with both flags set shows the
    // tick alone.
    if (GameObject* mark = currentMark.Get()) mark->SetActive(isAvailable && !isClaimed);
}
