// UILosePopup.h: the popup of a lost level: replay it or go back to the map. Still to come: the
// offers to buy five more moves and to skip the level. Look next: PlayPopups.h builds it,
// UIWinPopup.h.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace pv
{
class Text;
}
class SceneTransition;

class UILosePopup : public pv::Component
{
  public:
    pv::Handle<SceneTransition> toMap;
    pv::Handle<pv::Text> scoreText;

    void Start() override;
    void ExitButtonClick();
    // The map opens this level's popup again.
    void ReplayButtonClick();
    // What a replay asks of the map (the settings popup's replay too): this level's popup, or in
    // the classic series the same classic level again.
    static void PrepareReplay();
};
