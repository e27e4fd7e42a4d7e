// LifePopup.h: the lives popup the map opens from its lives counter (or when Play finds no life
// left): the lives out of the most, and, while some are missing, a refill of all of them for
// coins. A refill the balance cannot pay does nothing. Look next: Life.h, MapPopups.h builds it.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace pv
{
class Text;
}

class LifePopup : public pv::Component
{
  public:
    pv::Handle<pv::Text> text;     // "Life: 3/5"
    pv::Handle<pv::Text> costText; // the refill's price; its parent is the price row
    pv::Handle<pv::GameObject> recoveryButton;
    pv::Handle<pv::GameObject> okButton; // in the refill's place while the lives are full
    int cost = 0;

    void Start() override;
    void RecoveryButtonClick();
    void ButtonClickAudio();

  private:
    void ShowFull();
};
