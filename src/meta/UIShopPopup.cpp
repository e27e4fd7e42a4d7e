// UIShopPopup.cpp: filling the shop's labels.
#include "meta/UIShopPopup.h"

#include "platform/Render.h"
#include "progress/GameData.h"
#include "vocabulary/Configure.h"

using namespace pv;

void UIShopPopup::ShowCoins()
{
    if (Text* t = coinText.Get())
        t->text = std::to_string(GameData::instance ? GameData::instance->playerCoin : 0);
}

void UIShopPopup::ShowPacks()
{
    const Configure* tuning = Configure::instance;
    if (!tuning) return;
    for (int pack = 1; pack <= 5; ++pack)
    {
        if (Text* t = coin[static_cast<size_t>(pack - 1)].Get())
            t->text = std::to_string(tuning->ProductCoin(pack));
        if (Text* t = cost[static_cast<size_t>(pack - 1)].Get())
            t->text = Configure::PriceText(tuning->ProductPrice(pack));
    }
}

void UIShopPopupMap::Start()
{
    // The top edge of the screen, whatever its shape (the interface is 720 units across), from the
    // dialog's own place, so the bar lies over the map's.
    const float top = kReferenceHeight / kReferenceWidth * 720 * 0.5f;
    if (GameObject* bar = topBar.Get()) bar->localPosition = {0, top - gameObject->localPosition.y, 0};
    ShowCoins();
    ShowPacks();
}

void UIShopPopupPlay::Start()
{
    ShowCoins();
    ShowPacks();
}
