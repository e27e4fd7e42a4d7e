// UIScrollContent.h: the map's scrolled strip: its background pictures stacked from its bottom
// edge, the level buttons, the classic stall and the player marker. At start it takes the
// screen's width and the height of its pictures plus one screen, the room the map needs to
// bring its top levels to the middle of the screen. Its local y is how far it is scrolled: 0
// shows its bottom edge at the bottom of the screen, and a drag stops where its pictures end.
// Look next: UIScrollViewport.h drags it, MapScene.h scrolls it to a level.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace pv
{
class Image;
}

class UIScrollContent : public pv::Component
{
  public:
    std::vector<pv::Handle<pv::Image>> backgrounds; // bottom first
    pv::Vector2 size;                               // set at start
    float backgroundHeight = 0;                     // the pictures' height, H

    void Start() override;
    // The lowest local y a drag may reach on a screen this tall: the top of the pictures at the
    // top of the screen (0 when the pictures are shorter than the screen).
    float LowestPosition(float screenHeight) const;
    // y kept between LowestPosition and 0.
    float Clamp(float y, float screenHeight) const;
    // The sum of the pictures' heights.
    float PicturesHeight() const;
};
