// SdlPixelDrawing.h: drawing straight into a picture's 32-bit pixels (0xAARRGGBB, as SDL's
// ARGB8888), where SDL's software renderer is slow: a picture turned and scaled about its centre
// (each output pixel sampled between the four nearest pixels of the picture, tinted, blended
// over what is there). SDL turns a picture by making a turned copy of it first; a burst of small
// particles drawn that way costs milliseconds. Used by SdlRenderer.cpp for the offscreen picture.
#pragma once

#include <cstdint>

namespace pv
{

struct PixelBuffer
{
    uint32_t* pixels = nullptr;
    int w = 0, h = 0;
    int pitch = 0; // bytes from one row to the next
};

// x / 255 rounded as SDL's blending sums round it, for every x up to 255 * 255.
inline unsigned Div255(unsigned x)
{
    return (x + 1 + (x >> 8)) >> 8;
}

// x0 <= x < x1, y0 <= y < y1, in output pixels.
struct PixelBox
{
    int x0, y0, x1, y1;
};

// Draws the picture (each pixel's colour times its alpha already, and a clear border of one
// pixel around it in the same buffer, read at its edges) as a w x h rectangle centred on (cx, cy) in
// output pixels, turned clockwise by degrees about its centre, mirrored left to right when flipX,
// each pixel's colour and alpha multiplied by tint (r, g, b, a, not premultiplied), blended as
// SDL's blend mode does: what is under it shows through by one less its alpha. Only pixels
// inside clip change.
void DrawTurnedPicture(const PixelBuffer& out, PixelBox clip, const PixelBuffer& picture, float cx, float cy,
                       float w, float h, float degrees, bool flipX, const uint8_t tint[4]);

} // namespace pv
