// UILevelPopupClassic.h: the level popup of classic play. As the numbered one, but it keeps its
// designed title and shows no stars, never shows a booster as locked (the rainbow and the bomb
// breaker are offered by the same levels, compared with the classic button's number; the five
// extra moves by the popup's design), and Play goes to the level without spending a life.
// Look next: UILevelPopup.h.
#pragma once

#include "meta/UILevelPopup.h"

class UILevelPopupClassic : public UILevelPopup
{
  public:
    void Start() override;
    void PlayButtonClick() override;
};
