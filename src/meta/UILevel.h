// UILevel.h: one level button on the map. When the map starts it takes its level from its place
// among its siblings (the button of level n is child n of the map's levels), registers in
// GameData::levels and shows its status: locked above the opened level (grey, with a lock, no
// stars), current at the opened level (with the player marker over it), opened below it (with
// the stars earned). A button marked CLASSIC is the classic stall's: always opened, with the
// level it was given. A tap on an unlocked button records the play mode ("MODES"), loads the
// level and opens the level popup. A level whose file is missing or refused is shown as still
// baking and opens a short note instead. Look next: UILevelClassic.h, UILevelPopup.h, MapScene.h.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "vocabulary/Enums.h"

namespace pv
{
class Image;
class Text;
} // namespace pv
class PopupOpener;

class UILevel : public pv::Component
{
  public:
    int level = 0;
    MAP_LEVEL_STATUS status = MAP_LEVEL_STATUS::LOCKED;
    LEVEL_STATUS classic = LEVEL_STATUS::LEVELS;

    // The face: its picture, the number and the three stars under it.
    pv::Handle<pv::Image> background;
    pv::Handle<pv::Text> number;
    pv::Handle<pv::Image> star1, star2, star3;
    std::string openedBackgroundSprite, currentBackgroundSprite, lockedBackgroundSprite;
    std::string starGoldSprite, starGreySprite;
    pv::Handle<pv::GameObject> button; // the pressable part
    pv::Handle<PopupOpener> levelPopup;

    // An item bonus the win popup gives when this level is won for the first time.
    std::string bouns_item; // its picture; empty for none
    int bouns_sl = 0;       // how many
    int bouns_stt = 0;      // which stock (the win popup's numbering)

    // Whether the level's file is there and loads; a level that is not shows as still baking.
    bool available = true;
    std::string unavailableBackgroundSprite;
    pv::Handle<pv::GameObject> lockMark;  // shown on a locked button
    pv::Handle<pv::GameObject> soonLabel; // shown under a button still baking

    void Start() override;
    virtual void LevelClick();
    // The tutorial's map hint, half a second after the popup opened.
    void ShowHelp(int level);

  protected:
    void SetFace(const std::string& picture);
    void DrawStars(int stars);
    void SetStarsActive(bool active);
    // A level popup of either kind is open (the automatic one may open under a tap).
    bool LevelPopupOpen() const;

  private:
    pv::Routine StartShowHelp();
    void ShowStatus();
    void ShowUnavailable();
};
