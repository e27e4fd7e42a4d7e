// SdlRenderer.h: the SDL2 render backend. Draws the engine's DrawList with an SDL_Renderer into
// a window or into an offscreen surface (for pictures, no display needed).
//
// Implements: pictures from SVG rasterised at the exact size shown and drawn pixel for pixel
// (an animated size from a raster near it, in steps of about 19%, drawn scaled; the rasters a
// frame needs made on several threads, a large one in bands; a bounded cache by picture and
// size), PNG pictures, solid rectangles, rotation, colour and alpha, horizontal, vertical and
// radial fill, text in the game's font as SdlText.h lays it out (outline, wrapping, shrinking to
// fit), and the 9:16 picture fitted and centred in any output size; what lies wholly outside it
// is not drawn. What stands still from frame to frame is composed into still pictures and
// composed again only where it changes (see Impl::Frame); a window picture that has not changed
// is not drawn again. Offscreen, a picture turned or scaled is drawn straight into the output's
// pixels (SdlPixelDrawing.h). In a window the graphics card's renderer when there is one (logged).
// Lacks: shaders, blur, masks and clipping.
#pragma once

#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/Render.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace pv
{

class SdlRenderer : public RenderBackend
{
public:
    // Draws into the window's renderer.
    static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window);
    // Draws into an offscreen picture of this size.
    static std::unique_ptr<SdlRenderer> Offscreen(int width, int height);
    ~SdlRenderer() override;

    // A window's picture is drawn again only when the list differs from the last one drawn (or
    // after Invalidate): a screen at rest costs nothing to show.
    void Present(const DrawList& list) override;
    // The window was exposed or resized: the next picture is drawn whatever it shows.
    void Invalidate();
    // The last Present drew a new picture.
    bool LastPresentDrew() const;
    // Writes the last offscreen picture as PNG, every byte checked and the file closed; false,
    // with why set when given, when this is not offscreen or the picture cannot be written.
    bool SavePng(const std::string& path, std::string* why = nullptr) const;
    // Window pixels (the window's own coordinates) to reference units.
    Vector2 WindowToReference(float x, float y) const;

    struct Impl;

private:
    SdlRenderer();
    std::unique_ptr<Impl> impl;
};

} // namespace pv
