// UIShopPopup.h: the labels of the coin shop's two popups. Both show each pack's coins (coin1 to
// coin5) and its price (cost1 to cost5, "$" and the price's shortest decimal form). The map's
// shop carries its own top bar with the balance at the top edge of the screen, over the dimmed
// map; the play scene's shows the balance in the dialog. ShopManager (on the same object) sells.
// Look next: ShopManager.h, ShopPopups.h builds them.
#pragma once

#include <array>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace pv
{
class Text;
}

class UIShopPopup : public pv::Component
{
  public:
    std::array<pv::Handle<pv::Text>, 5> coin; // coin1 .. coin5
    std::array<pv::Handle<pv::Text>, 5> cost; // cost1 .. cost5
    pv::Handle<pv::Text> coinText;            // the balance

    // Shows the balance.
    void ShowCoins();

  protected:
    void ShowPacks();
};

class UIShopPopupMap : public UIShopPopup
{
  public:
    pv::Handle<pv::GameObject> topBar;
    void Start() override;
};

class UIShopPopupPlay : public UIShopPopup
{
  public:
    void Start() override;
};
