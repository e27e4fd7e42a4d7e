// ScrolledButton.h: a button that sits on a strip the player drags (the level map). It sinks
// when the pointer goes down on it but runs its click actions only when the pointer comes up on
// it again; a drag that begins on it takes the press over (the strip clears the engine's pressed
// handler), so scrolling never presses a button. pressAnimation switches the sink off (a locked
// level) while taps still reach the actions. Look next: AnimatedButton.h, meta/UIScrollViewport.h.
#pragma once

#include "presentation/AnimatedButton.h"

class ScrolledButton : public AnimatedButton
{
  public:
    bool pressAnimation = true;

    void OnPointerDown() override;
    void OnPointerClick() override;
};
