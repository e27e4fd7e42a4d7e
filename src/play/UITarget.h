// UITarget.h: the target panel of the play scene: for each of the level's four target slots an
// icon, the amount still to collect, and a tick once the slot is done. The numbers shown here lag
// behind the board's counters: a counter drops when a piece is collected, its label when the
// piece has flown to the panel. PlayHud.cpp makes the objects. Look next: UITop.h.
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

class UITarget : public pv::Component
{
  public:
    pv::Handle<pv::Image> target1, target2, target3, target4;
    pv::Handle<pv::Text> target1Amount, target2Amount, target3Amount, target4Amount;
    pv::Handle<pv::Image> target1Tick, target2Tick, target3Tick, target4Tick;

    // The set-up: each slot's icon by its target type, its amount, the tick hidden; the slots of
    // NONE and SCORE targets are hidden whole.
    void Start() override;
    // The slot's number drops by one; at 0 the number gives way to the tick.
    void UpdateTargetAmount(int target);

    // The icon resource of a target (a cookie by its colour, a collectible by its number); empty
    // for NONE, SCORE and a colour or number out of range.
    static std::string IconOf(TARGET_TYPE type, int color);
    // The scale a target type's icon is shown at; 0 keeps the icon's own.
    static float IconScaleOf(TARGET_TYPE type);
    // NONE and SCORE targets have no slot on the panel.
    static bool HasSlot(TARGET_TYPE type) { return type != TARGET_TYPE::NONE && type != TARGET_TYPE::SCORE; }

  private:
    struct Slot
    {
        pv::Image* icon;
        pv::Text* amount;
        pv::Image* tick;
    };
    Slot SlotOf(int target) const;
};
