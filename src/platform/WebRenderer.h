// WebRenderer.h: the browser's render backend. Draws the engine's DrawList on the page's canvas
// with the Canvas 2D API; the page side is web/lib/canvas.js. Web build only.
//
// Implements: pictures from SVG rasterised by the browser itself at the size shown (in steps of
// about 19%, as the SDL renderer does) and kept as bitmaps, PNG pictures decoded by the browser,
// solid rectangles, rotation, horizontal flip, colour (tinted bitmaps, kept too) and alpha,
// horizontal, vertical and radial fill, masks (each masked sprite clipped to the masks it
// overlaps), text in the game's font (Comfortaa, loaded by the page with FontFace before the
// first frame) with outline and wrapping, kept as bitmaps, and the 9:16 picture fitted and
// centred in the canvas at the device's pixel ratio (up to 2).
// Lacks: shaders and blur; a picture appears from the first frame after the browser has decoded
// it (a frame or two after it is first drawn); pictures are never read back (no PNG output:
// `plumvale shot` is the native build's).
// Look next: Render.h for the draw list, WebPlatform.h for the page.
#pragma once

#include <memory>

#include "platform/Math.h"
#include "platform/Render.h"

namespace pv
{

class WebRenderer : public RenderBackend
{
  public:
    WebRenderer();
    ~WebRenderer() override;
    void Present(const DrawList& list) override;
    // Canvas pixels to reference units, by the canvas's size now.
    Vector2 CanvasToReference(float x, float y) const;
    Vector2 ReferenceToCanvas(Vector2 ref) const;
    // Pictures that were asked for and are not decoded yet (0 once the frame is whole).
    int PicturesPending() const;
    // When the first frame was drawn and when the first frame with every picture it asked for,
    // in milliseconds since the page began to load; 0 until then.
    void FirstFrames(double& drawn, double& whole) const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl;
};

} // namespace pv
