// UIBoosterPopup.h: the popup that sells one booster for coins, in a small and a large package
// (package1Amount and package2Amount boosters, each type with its own two prices). It opens when
// the player asks for a booster whose stock is empty: a begin booster on the level popup, or one
// of the five boosters of the play scene's bar. A purchase adds the package to the stock; a begin
// booster is then chosen for the level at once, an in-play booster armed at once, and the popup
// closes. Too few coins open the coin shop instead, and nothing is charged.
// Buttons: "BuyButton1" (small), "BuyButton2" (large) and "Close".
// Look next: ShopPopups.h builds the eight popups, UILevelPopup.h, ShopManager.h.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "vocabulary/Enums.h"

namespace pv
{
class Text;
}
class PopupOpener;

class UIBoosterPopup : public pv::Component
{
  public:
    BOOSTER_TYPE booster = BOOSTER_TYPE::NONE;
    pv::Handle<pv::Text> cost1, cost2;
    bool clicking = false;        // a purchase less than a second ago
    pv::Handle<PopupOpener> shop; // the coin shop of the scene

    // When the popup opens: the two packages' prices.
    void Start() override;
    // package 1 (small) or 2 (large).
    void BuyButtonClick(int package);
    void CloseButtonClick();

    // The coins a package of a booster costs, and the boosters it holds; 0 for anything else.
    static int Cost(BOOSTER_TYPE type, int package);
    static int Amount(int package);
    // The popup's template: the three begin boosters' on the map, the five others' in play.
    static std::string TemplateOf(BOOSTER_TYPE type);

  private:
    void ChooseBeginBooster(int k, int stock);
    void ArmInPlayBooster();
};
