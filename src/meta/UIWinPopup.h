// UIWinPopup.h: the popup of a won level: the level, the stars earned appearing one by one, the
// score, the star coins and the level's finished cake, with a button back to the map (where the
// next level's popup opens). The rate popup carries one too, with a button that rates the game.
// The board has recorded the result before this opens (Board::SaveLevelInfo). Still to come: the
// item bonus of a level button, the share button and the interstitial advert.
// Look next: PlayPopups.h builds it, UILosePopup.h.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace pv
{
class Image;
class Text;
} // namespace pv

class UIWinPopup : public pv::Component
{
  public:
    pv::Handle<pv::Text> levelText, scoreText, bonusText;
    pv::Handle<pv::Image> cake;
    pv::Handle<pv::GameObject> star1, star2, star3;
    pv::Handle<pv::Text> buttonText; // the continue button's label; its parent is the button

    void Start() override;
    pv::Routine ShowStars();

    // Button handlers; the scene change to the map is attached to the buttons.
    void MapAutoPopup();
    void MapAutoPopupRate();
    void rateGame();

  private:
    int star = 0;
};
