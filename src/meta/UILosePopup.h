// UILosePopup.h: the popup of a lost level. Keep playing buys five more moves for keepPlayingCost
// coins and gives the board back to the player; skip pays skipLevelCost to record the level as a
// win would (the stars its score earned, the next level opened when it was the current one) and
// goes on to the next level's popup on the map; replay asks the map for this level's popup
// again; the map button leaves. Either offer with too few coins does nothing (the "+" by the
// balance opens the shop). Buttons: "KeepButton", "SkipButton", "ReplayButton", "ExitButton" and
// "ShopButton". Look next: PlayPopups.h builds it, UIWinPopup.h, ShopManager.h.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace pv
{
class Text;
}
class PopupOpener;
class SceneTransition;

class UILosePopup : public pv::Component
{
  public:
    pv::Handle<SceneTransition> toMap;
    pv::Handle<pv::Text> scoreText;
    pv::Handle<pv::Text> keepCost, coinText, skipCost;
    pv::Handle<PopupOpener> shop; // the play scene's coin shop

    void Start() override;
    void ExitButtonClick();
    // The map opens this level's popup again.
    void ReplayButtonClick();
    void SkipButtonClick();
    void KeepButtonClick();
    void ShopButtonClick();
    // Shows the balance (the shop refreshes it after a purchase).
    void ShowCoins();
    // What a replay asks of the map (the settings popup's replay too): this level's popup, or in
    // the classic series the same classic level again.
    static void PrepareReplay();
};
