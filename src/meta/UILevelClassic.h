// UILevelClassic.h: a button of a classic level list. Showing the list records the classic mode
// ("MODES" = 1) as each of its buttons starts; the button is always opened, takes its number
// from its place among its siblings and shows the stars recorded under that number. A tap loads
// a classic level (drawn at random, or the last one again on a replay) and opens the classic
// level popup, without touching the mode. The map's own classic stall is a UILevel marked
// CLASSIC instead (see MapScreen.cpp for why). Look next: UILevel.h, UILevelPopupClassic.h.
#pragma once

#include "meta/UILevel.h"

class UILevelClassic : public UILevel
{
  public:
    void Start() override;
    void LevelClick() override;
};
