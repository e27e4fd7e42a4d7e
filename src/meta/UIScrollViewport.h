// UIScrollViewport.h: the map's viewport: the screen-sized area through which the strip is seen
// and dragged. It sizes itself to the screen when enabled (three times the screen on a screen
// under 500 pixels wide), and scrolls the strip by vertical drags of the mouse or a finger that
// begin on the strip, with a little inertia after the release. A press that moves further than
// dragThreshold becomes a drag and takes the press away from the button under it, so a drag
// never taps a level. Look next: UIScrollContent.h, presentation/ScrolledButton.h.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

class UIScrollContent;

class UIScrollViewport : public pv::Component
{
  public:
    pv::Handle<UIScrollContent> content;
    // The screen in pixels: the game draws on its 720 x 1280 reference picture at any window size.
    pv::Vector2 screenSize{720, 1280};
    float dragThreshold = 14; // interface units
    float deceleration = 5;   // the inertia's speed falls by e every 1/deceleration seconds

    void Start() override;
    void Update() override;

    // The viewport for a screen: its size, tripled under 500 pixels wide.
    static pv::Vector2 ViewportSize(pv::Vector2 screen);
    // Sizes the viewport for screenSize and places it (0, h / 2) above the screen's bottom.
    void Resize();

    bool Dragging() const { return dragging; }
    float Velocity() const { return velocity; }
    // Stops the inertia (the map scrolls the strip itself).
    void Stop() { velocity = 0; }

  private:
    void MoveContent(float y);
    bool tracking = false, dragging = false;
    float pressY = 0, startY = 0, lastY = 0;
    float velocity = 0; // interface units a second, upwards positive
};
