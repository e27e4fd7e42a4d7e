// A picture turned and scaled straight into the output's pixels looks as SDL's software renderer
// draws it: the same place, turn, mirror, tint, blend and clip, up to the rounding of its edges.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/SdlPixelDrawing.h"

using namespace pv;

namespace
{

// Draws one picture twice for each case, once through SDL's software renderer and once with
// DrawTurnedPicture, on canvases that start out identical, then compares the two pixel by pixel.
// SDL's result is the reference, and the comparison allows for edges that fall a pixel apart. The
// helpers return new surfaces that the caller must free.
struct Case
{
    const char* name;
    // The centre of the drawn picture, its size before turning, and the turn about that centre.
    // The size sets the scale: 60 by 36 enlarges the 40 by 24 picture one and a half times.
    float cx, cy, w, h, degrees;
    bool flipX;
    SDL_Color tint;
    SDL_Rect clip; // empty for none
};

SDL_Surface* Canvas()
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 160, 160, 32, SDL_PIXELFORMAT_ARGB8888);
    // The test looks for this same colour to tell untouched pixels from drawn ones, so the two
    // places must change together.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 90, 100, 110, 255));
    return s;
}

// Nothing alike in any turn or mirror: a red bar along the top, a blue block at the bottom
// left, a see-through green square in the middle, clear elsewhere.
SDL_Surface* Picture()
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 24, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0);
    const SDL_Rect bar{0, 0, 40, 6}, block{2, 14, 12, 10}, square{18, 9, 10, 10};
    SDL_FillRect(s, &bar, SDL_MapRGBA(s->format, 230, 40, 30, 255));
    SDL_FillRect(s, &block, SDL_MapRGBA(s->format, 20, 60, 220, 255));
    // SDL_FillRect stores the colour as given, without blending, so the picture holds straight
    // alpha: green stays 200 at alpha 128.
    SDL_FillRect(s, &square, SDL_MapRGBA(s->format, 40, 200, 60, 128));
    return s;
}

SDL_Surface* DrawnBySdl(SDL_Surface* picture, const Case& c)
{
    SDL_Surface* out = Canvas();
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
    // Asks for linear filtering. A texture takes this hint when it is created, so it has to be set
    // before the next line.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, picture);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t, c.tint.r, c.tint.g, c.tint.b);
    SDL_SetTextureAlphaMod(t, c.tint.a);
    if (!SDL_RectEmpty(&c.clip)) SDL_RenderSetClipRect(r, &c.clip);
    // SDL places by the top left corner: centre 80, 80 and size 60 by 36 give 50, 62.
    const SDL_FRect at{c.cx - c.w / 2, c.cy - c.h / 2, c.w, c.h};
    // The null centre makes SDL turn the picture about the middle of the target rectangle.
    SDL_RenderCopyExF(r, t, nullptr, &at, c.degrees, nullptr, c.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    // The renderer queues its commands; flushing makes sure they have reached the surface before
    // it is read.
    SDL_RenderFlush(r);
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    return out;
}

SDL_Surface* DrawnIntoPixels(SDL_Surface* picture, const Case& c)
{
    SDL_Surface* out = Canvas();
    const PixelBuffer to{static_cast<uint32_t*>(out->pixels), out->w, out->h, out->pitch};
    // Premultiplied, inside a clear border.
    SDL_Surface* premultiplied =
        SDL_CreateRGBSurfaceWithFormat(0, picture->w + 2, picture->h + 2, 32, SDL_PIXELFORMAT_ARGB8888);
    // Clears the border as well, which the copy below never writes.
    SDL_FillRect(premultiplied, nullptr, 0);
    // Skips one row, counted in bytes by the pitch, and then one pixel, to land on 1, 1 inside the
    // border.
    auto* inside =
        reinterpret_cast<uint32_t*>(static_cast<Uint8*>(premultiplied->pixels) + premultiplied->pitch) + 1;
    SDL_PremultiplyAlpha(picture->w, picture->h, SDL_PIXELFORMAT_ARGB8888, picture->pixels, picture->pitch,
                         SDL_PIXELFORMAT_ARGB8888, inside, premultiplied->pitch);
    // The picture's own size, but the pitch of the wider bordered surface, since that is the
    // distance between its rows.
    const PixelBuffer from{inside, picture->w, picture->h, premultiplied->pitch};
    // A PixelBox holds edges where SDL_Rect holds a size: 60, 50, 30, 70 becomes 60, 50, 90, 120.
    // With no clip the box is the whole canvas.
    const PixelBox clip = SDL_RectEmpty(&c.clip)
                              ? PixelBox{0, 0, out->w, out->h}
                              : PixelBox{c.clip.x, c.clip.y, c.clip.x + c.clip.w, c.clip.y + c.clip.h};
    const uint8_t tint[4] = {c.tint.r, c.tint.g, c.tint.b, c.tint.a};
    DrawTurnedPicture(to, clip, from, c.cx, c.cy, c.w, c.h, c.degrees, c.flipX, tint);
    SDL_FreeSurface(premultiplied);
    return out;
}

} // namespace

TEST(SdlPixelDrawing, ATurnedPictureLooksAsSdlDrawsIt)
{
    const SDL_Color plain{255, 255, 255, 255};
    const Case cases[] = {
        {"scaled up", 80, 80, 60, 36, 0, false, plain, {}},
        {"turned a little", 80, 80, 40, 24, 30, false, plain, {}},
        {"turned back and shrunk", 70, 84, 24, 14, -75, false, plain, {}},
        {"quarter turn, stretched", 80, 80, 30, 50, 90, false, plain, {}},
        {"mirrored, tinted, faded", 80, 80, 48, 30, 200, true, {255, 128, 64, 200}, {}},
        {"clipped", 80, 80, 64, 40, 45, false, plain, {60, 50, 30, 70}},
    };
    SDL_Surface* picture = Picture();
    for (const Case& c : cases)
    {
        SDL_Surface* sdl = DrawnBySdl(picture, c);
        SDL_Surface* ours = DrawnIntoPixels(picture, c);
        auto at = [](SDL_Surface* s, int x, int y)
        { return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4; };
        const uint32_t back = SDL_MapRGBA(sdl->format, 90, 100, 110, 255);
        // The two may place an edge a pixel apart: each of our pixels is held to the closest of
        // SDL's around it.
        long total = 0, far = 0, changed = 0, outside = 0;
        // Leaves out the outermost pixels so that the 3 by 3 neighbourhood stays inside the
        // surface.
        for (int y = 1; y < sdl->h - 1; ++y)
            for (int x = 1; x < sdl->w - 1; ++x)
            {
                int closest = 255;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                    {
                        // Two pixels differ by their worst channel: differences of 3, 10, 0 and 0
                        // count as 10.
                        int most = 0;
                        for (int ch = 0; ch < 4; ++ch)
                            most = std::max(most, std::abs(at(sdl, x + dx, y + dy)[ch] - at(ours, x, y)[ch]));
                        closest = std::min(closest, most);
                    }
                total += closest;
                if (closest > 40) ++far;
                if (*reinterpret_cast<const uint32_t*>(at(sdl, x, y)) != back) ++changed;
                // The clip gets no one-pixel allowance: a single changed pixel outside it fails
                // the case.
                const SDL_Point p{x, y};
                if (!SDL_RectEmpty(&c.clip) && !SDL_PointInRect(&p, &c.clip) &&
                    *reinterpret_cast<const uint32_t*>(at(ours, x, y)) != back)
                    ++outside;
            }
        EXPECT_GT(changed, 150) << c.name; // SDL drew it: the comparison means something
        // Limits are relative to the area SDL drew, so small and large cases are judged alike:
        // with 1000 changed pixels, fewer than 100 may be off by more than 40.
        EXPECT_LT(static_cast<double>(far), 0.1 * static_cast<double>(changed)) << c.name;
        EXPECT_LT(static_cast<double>(total) / static_cast<double>(changed), 12.0) << c.name;
        EXPECT_EQ(outside, 0) << c.name;
        SDL_FreeSurface(sdl);
        SDL_FreeSurface(ours);
    }
    SDL_FreeSurface(picture);
}
