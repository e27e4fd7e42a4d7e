// UILevelPopup.h: the popup of a numbered level, opened from its map button: the level, the
// stars earned, the level's finished cake, what the level asks for, and the three begin boosters
// (five extra moves, a rainbow piece, a bomb breaker), each offered from its level on. A tap on
// an offered booster chooses it for the next start, or opens its purchase popup while the stock
// is empty; the stock itself is spent when the level starts. Play spends a life and goes to the
// play scene, or opens the lives popup when no life is left.
// Look next: UILevelPopupClassic.h, MapPopups.h builds both, Life.h.
#pragma once

#include <array>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace pv
{
class Image;
class Text;
} // namespace pv
class PopupOpener;
class SceneTransition;

class UILevelPopup : public pv::Component
{
  public:
    pv::Handle<pv::Text> levelText;
    pv::Handle<pv::GameObject> star1, star2, star3;
    pv::Handle<pv::Image> cake;
    pv::Handle<pv::Text> targetText;

    // Begin booster k (1 five moves, 2 rainbow, 3 bomb breaker) is slot k - 1.
    struct BeginBoosterSlot
    {
        pv::Handle<pv::GameObject> tick;    // chosen
        pv::Handle<pv::GameObject> add;     // the stock is empty: a tap buys
        pv::Handle<pv::Text> count;         // the stock; its parent is the count's badge
        pv::Handle<pv::GameObject> booster; // the booster's picture
        pv::Handle<pv::GameObject> locked;  // not offered yet
        pv::Handle<pv::Text> lockedText;
    };
    std::array<BeginBoosterSlot, 3> slots;
    bool avaialbe1 = false, avaialbe2 = false, avaialbe3 = false;
    pv::Handle<PopupOpener> beginBooster1Popup, beginBooster2Popup, beginBooster3Popup;

    pv::Handle<SceneTransition> toPlay;     // the transition to the play scene
    pv::Handle<pv::GameObject> leaderboard; // the friends' ranking panel

    void Start() override;
    virtual void PlayButtonClick();
    void BeginBoosterClick(int booster);
    void ButtonClickAudio();

  protected:
    bool& Available(int k);
    static int Stock(int k);
    static bool* Chosen(int k); // the choice of begin booster k in Configure
    static int RequiredLevel(int k);
    void ShowCount(int k);
    void ClearChoices();
    void ShowCake();
    void ShowLeaderboard();
    bool starting = false; // Play was accepted: later taps do nothing

  private:
    void ShowBooster(int k);
};
