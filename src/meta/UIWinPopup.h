// UIWinPopup.h: the popup of a won level: the level, the stars earned appearing one by one with a
// burst each, the score, the star coins, the level's finished cake, and the gift the level's map
// button carries, paid the one time the level is won as the current level. A button leads back to
// the map, where the next level's popup opens; the rate popup carries one too, with a button that
// rates the game; the share button posts the result to the social network (a failure is told in a
// small note). From level 5 on an interstitial advert comes first, and the stars wait for it.
// The board has recorded the result before this opens (Board::SaveLevelInfo). Buttons:
// "ContinueButton", "ShareButton", and "RateButton" on the rate popup.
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
class PopupOpener;

class UIWinPopup : public pv::Component
{
  public:
    pv::Handle<pv::Text> levelText, scoreText, bonusText;
    pv::Handle<pv::Image> cake;
    pv::Handle<pv::GameObject> star1, star2, star3;
    pv::Handle<pv::Text> buttonText;  // the continue button's label; its parent is the button
    pv::Handle<pv::Image> item_image; // the item bonus; its parent holds the display
    pv::Handle<pv::Text> item_number;
    pv::Handle<PopupOpener> note; // a short note over the popup

    // The item bonus of the level just won as the current one: picture, how many, which stock
    // (1 single, 2 row, 3 column, 4 rainbow, 5 oven breaker, 6 five moves, 7 bomb breaker,
    // 8 rainbow begin booster; anything else gives nothing).
    static inline std::string bouns_item;
    static inline int bouns_sl = 0;
    static inline int bouns_stt = 0;

    void Start() override;
    pv::Routine ShowStars();
    // The stock named by bouns_stt grows by bouns_sl, saved at once.
    void add_bouns();

    // Button handlers; the scene change to the map is attached to the buttons.
    void MapAutoPopup();
    void MapAutoPopupRate();
    void rateGame();
    void ShareOnFacebook();

  private:
    void ShowItemBonus();
    int star = 0;
    bool waitingForAdvert = false; // the interstitial is up: the stars come after it
};
