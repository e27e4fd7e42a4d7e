// The SDL renderer's still pictures: what stands still is composed once and brought up to date
// where it changes, and a frame drawn that way is the very picture of the same frame drawn whole.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Pictures.h"
#include "platform/Render.h"
#include "platform/SdlRenderer.h"

using namespace pv;

namespace
{

const std::string kBack = "test/still/back", kTile = "test/still/tile", kPiece = "test/still/piece",
                  kSolid = kSolidPicture;

void RegisterPictures()
{
    Pictures::RegisterSvg(kBack, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 9 16">)"
                                 R"(<rect width="9" height="16" fill="#c08040"/><circle cx="4.5" cy="7" r="4" fill="#80c040"/></svg>)");
    Pictures::RegisterSvg(kTile, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">)"
                                 R"(<rect x="1" y="1" width="98" height="98" rx="9" fill="#fff6e6" fill-opacity="0.6"/></svg>)");
    Pictures::RegisterSvg(kPiece, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">)"
                                  R"(<circle cx="50" cy="50" r="44" fill="#3080e0" stroke="#103060" stroke-width="6"/></svg>)");
}

DrawCommand Picture(const std::string& key, float cx, float cy, float w, float h, Color color = Color::white())
{
    DrawCommand d;
    d.picture = &key;
    d.cx = cx;
    d.cy = cy;
    d.w = w;
    d.h = h;
    d.color = color;
    return d;
}

// A board of tiles and pieces on a background; on some frames a piece moves, one goes, a tile is
// tinted, the screen is dimmed. Positions are whole output pixels (4 reference units are 3).
DrawList Frame(int f)
{
    DrawList list;
    list.clear = Color::Rgb8(40, 28, 24);
    list.commands.push_back(Picture(kBack, 360, 640, 720, 1280));
    for (int k = 0; k < 24; ++k)
    {
        const Color tint = f >= 30 && k == 7 ? Color{1, 0.6f, 0.6f, 1} : Color::white();
        list.commands.push_back(Picture(kTile, 120 + (k % 6) * 96.0f, 400 + (k / 6) * 96.0f, 96, 96, tint));
    }
    for (int k = 0; k < 24; ++k)
    {
        if (f >= 20 && k == 3) continue; // cleared
        float y = 400 + (k / 6) * 96.0f;
        if (k == 10) y -= static_cast<float>(f % 12) * 8; // falling in
        list.commands.push_back(Picture(kPiece, 120 + (k % 6) * 96.0f, y, 84, 84));
    }
    if (f >= 33) list.commands.push_back(Picture(kSolid, 360, 640, 720, 1280, {0, 0, 0, 0.1f * static_cast<float>(f - 32)}));
    list.commands.push_back(Picture(kPiece, 360, 1100, 200, 200)); // a panel above it all
    return list;
}

std::string Saved(SdlRenderer& r, const char* name)
{
    const std::string path = std::string(::testing::TempDir()) + name;
    EXPECT_TRUE(r.SavePng(path));
    FILE* f = std::fopen(path.c_str(), "rb");
    std::string bytes;
    if (!f) return bytes;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
    std::remove(path.c_str());
    return bytes;
}

} // namespace

TEST(SdlRenderer, AFrameDrawnOverTheStillPictureIsTheFrameDrawnWhole)
{
    RegisterPictures();
    auto running = SdlRenderer::Offscreen(540, 960);
    ASSERT_TRUE(running);
    for (int f = 0; f <= 40; ++f)
    {
        running->Present(Frame(f));
        if (f != 3 && f != 12 && f != 20 && f != 21 && f != 31 && f != 34 && f != 40) continue;
        auto whole = SdlRenderer::Offscreen(540, 960);
        ASSERT_TRUE(whole);
        whole->Present(Frame(f));
        EXPECT_EQ(Saved(*running, "running.png"), Saved(*whole, "whole.png")) << "frame " << f;
    }
}
