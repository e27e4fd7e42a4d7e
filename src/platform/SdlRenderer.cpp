// SdlRenderer.cpp: drawing the DrawList with SDL_Renderer, SDL_image (SVG) and SDL_ttf.
#include "platform/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <unordered_map>

#include "platform/Log.h"
#include "platform/Pictures.h"
#include "platform/SdlText.h"
#include "platform/Storage.h"

namespace pv
{

namespace
{

// Raster sizes go in steps of about 19% so an animated size does not rasterise every frame.
int Quantize(float px)
{
    if (px <= 4) return 4;
    const float step = std::pow(2.0f, std::ceil(std::log2(px) * 4) / 4);
    return static_cast<int>(std::ceil(std::min(step, 2048.0f)));
}

} // namespace

struct SdlRenderer::Impl
{
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr; // offscreen target
    std::unordered_map<std::string, std::string> svgText;
    std::unordered_map<std::string, bool> missing;

    struct Cached
    {
        SDL_Texture* texture;
        int w, h;
        uint64_t used;
    };
    std::unordered_map<std::string, Cached> textures;
    uint64_t frame = 0;
    SDL_FRect view{0, 0, 0, 0}; // the 9:16 picture in output pixels
    float scale = 1;            // output pixels per reference unit

    ~Impl()
    {
        for (auto& [k, c] : textures) SDL_DestroyTexture(c.texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    void Start()
    {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        if (!GameFontAvailable())
            Log::Write("the game's font (fonts-comfortaa) is not installed; text is not drawn");
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }

    SDL_Texture* Keep(const std::string& key, SDL_Surface* s)
    {
        if (!s) return nullptr;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        textures[key] = {t, s->w, s->h, frame};
        SDL_FreeSurface(s);
        return t;
    }

    const Cached* Picture(const std::string& key, float wpx, float hpx)
    {
        const int qw = Quantize(wpx), qh = Quantize(hpx);
        const std::string ck = key + "@" + std::to_string(qw) + "x" + std::to_string(qh);
        auto it = textures.find(ck);
        if (it != textures.end())
        {
            it->second.used = frame;
            return &it->second;
        }
        if (missing.count(key)) return nullptr;
        SDL_Surface* s = nullptr;
        const std::string* svg = Pictures::RegisteredSvg(key);
        std::string fileText;
        if (!svg)
        {
            auto file = Pictures::FileOf(key);
            if (file && file->size() > 4 && file->compare(file->size() - 4, 4, ".png") == 0)
                s = IMG_Load(file->c_str());
            else if (file)
            {
                auto cached = svgText.find(key);
                if (cached == svgText.end())
                    cached = svgText.emplace(key, ReadWholeFile(*file).value_or(std::string())).first;
                svg = &cached->second;
            }
        }
        if (svg && !svg->empty())
        {
            SDL_RWops* rw = SDL_RWFromConstMem(svg->data(), static_cast<int>(svg->size()));
            s = IMG_LoadSizedSVG_RW(rw, qw, qh);
            SDL_RWclose(rw);
        }
        if (!s)
        {
            missing[key] = true;
            Log::Write("missing picture " + key);
            return nullptr;
        }
        Keep(ck, s);
        return &textures[ck];
    }

    const Cached* Label(const DrawCommand& d, const LabelMetrics& m)
    {
        const bool baked = m.outline > 0;
        const SDL_Color fill = ToSdl(d.color), line = ToSdl(d.outlineColor);
        const std::string ck = "#text:" + std::to_string(m.px) + ":" + std::to_string(d.bold) + ":" +
                               std::to_string(m.outline) + ":" + std::to_string(m.wrap) + ":" +
                               std::to_string(static_cast<int>(d.align)) + ":" +
                               (baked ? std::to_string(fill.r) + "," + std::to_string(fill.g) + "," +
                                            std::to_string(fill.b) + "," + std::to_string(line.r) + "," +
                                            std::to_string(line.g) + "," + std::to_string(line.b)
                                      : std::string()) +
                               ":" + *d.text;
        auto it = textures.find(ck);
        if (it != textures.end())
        {
            it->second.used = frame;
            return &it->second;
        }
        SDL_Surface* s = RenderLabel(*d.text, m, d.bold, d.align, d.color, d.outlineColor);
        if (!s) return nullptr;
        Keep(ck, s);
        return &textures[ck];
    }

    void Evict()
    {
        if (textures.size() < 1500) return;
        for (auto it = textures.begin(); it != textures.end();)
            if (frame - it->second.used > 120)
            {
                SDL_DestroyTexture(it->second.texture);
                it = textures.erase(it);
            }
            else
                ++it;
    }

    void Layout()
    {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        const float aspect = kReferenceWidth / kReferenceHeight;
        float w = static_cast<float>(ow), h = static_cast<float>(oh);
        if (w / h > aspect) w = h * aspect;
        else h = w / aspect;
        view = {(ow - w) / 2, (oh - h) / 2, w, h};
        scale = h / kReferenceHeight;
    }

    static SDL_Color ToSdl(Color c)
    {
        auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        return {b(c.r), b(c.g), b(c.b), b(c.a)};
    }

    // A textured (or plain) quad with rotation and fill, as triangles.
    void Geometry(SDL_Texture* tex, const DrawCommand& d, float cx, float cy, float w, float h)
    {
        const SDL_Color col = ToSdl(d.color);
        const float rad = d.rotation * kPi / 180.0f, c = std::cos(rad), s = std::sin(rad);
        auto vert = [&](float u, float v) {
            // u, v in 0..1 across the quad (v down)
            float x = (u - 0.5f) * w, y = (v - 0.5f) * h;
            SDL_Vertex vx;
            vx.position = {cx + x * c - y * s, cy + x * s + y * c};
            vx.color = col;
            vx.tex_coord = {d.flipX ? 1 - u : u, v};
            return vx;
        };
        std::vector<SDL_Vertex> verts;
        std::vector<int> idx;
        const float a = Clamp01(d.fillAmount);
        if (d.fillMethod == FillMethod::Radial360 && a < 1)
        {
            // A fan from the centre, clockwise from the top.
            verts.push_back(vert(0.5f, 0.5f));
            const int steps = std::max(2, static_cast<int>(std::ceil(a * 48)));
            for (int k = 0; k <= steps; ++k)
            {
                const float ang = (a * k / steps) * 2 * kPi;
                float dx = std::sin(ang), dy = -std::cos(ang);
                const float m = std::max(std::fabs(dx), std::fabs(dy));
                verts.push_back(vert(0.5f + dx / m * 0.5f, 0.5f + dy / m * 0.5f));
                if (k > 0) idx.insert(idx.end(), {0, k, k + 1});
            }
        }
        else
        {
            float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
            if (d.fillMethod == FillMethod::Horizontal)
            {
                if (d.fillOrigin == 0) u1 = a;
                else u0 = 1 - a;
            }
            else if (d.fillMethod == FillMethod::Vertical)
            {
                if (d.fillOrigin == 0) v0 = 1 - a;
                else v1 = a;
            }
            verts = {vert(u0, v0), vert(u1, v0), vert(u1, v1), vert(u0, v1)};
            idx = {0, 1, 2, 0, 2, 3};
        }
        SDL_RenderGeometry(renderer, tex, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
    }

    void Draw(const DrawCommand& d)
    {
        const float cx = view.x + d.cx * scale, cy = view.y + d.cy * scale;
        if (d.kind == DrawCommand::Kind::Label)
        {
            const LabelMetrics m = MeasureLabelMetrics(*d.text, LabelBoxOf(d, scale));
            if (m.px == 0) return;
            const Cached* t = Label(d, m);
            if (!t || !t->texture) return;
            const SDL_Color col = m.outline > 0 ? SDL_Color{255, 255, 255, ToSdl(d.color).a} : ToSdl(d.color);
            SDL_SetTextureColorMod(t->texture, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(t->texture, col.a);
            const float x = cx + LabelPictureLeft(m, d.align, static_cast<float>(t->w));
            SDL_FRect dst{x, cy - t->h / 2.0f, static_cast<float>(t->w), static_cast<float>(t->h)};
            SDL_RenderCopyExF(renderer, t->texture, nullptr, &dst, d.rotation, nullptr, SDL_FLIP_NONE);
            return;
        }
        const float w = d.w * scale, h = d.h * scale;
        if (w < 0.5f || h < 0.5f) return;
        if (*d.picture == kSolidPicture)
        {
            Geometry(nullptr, d, cx, cy, w, h);
            return;
        }
        const Cached* t = Picture(*d.picture, w, h);
        if (!t || !t->texture) return;
        if (d.fillMethod != FillMethod::None && d.fillAmount < 1)
        {
            Geometry(t->texture, d, cx, cy, w, h);
            return;
        }
        const SDL_Color col = ToSdl(d.color);
        SDL_SetTextureColorMod(t->texture, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(t->texture, col.a);
        SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
        SDL_RenderCopyExF(renderer, t->texture, nullptr, &dst, d.rotation, nullptr, d.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
};

SdlRenderer::SdlRenderer() : impl(std::make_unique<Impl>()) {}
SdlRenderer::~SdlRenderer() = default;

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window)
{
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->impl->window = window;
    r->impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r->impl->renderer) r->impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r->impl->renderer)
    {
        Log::Write(std::string("cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    r->impl->Start();
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(int width, int height)
{
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->impl->surface) return nullptr;
    r->impl->renderer = SDL_CreateSoftwareRenderer(r->impl->surface);
    if (!r->impl->renderer) return nullptr;
    r->impl->Start();
    return r;
}

void SdlRenderer::Present(const DrawList& list)
{
    Impl& m = *impl;
    ++m.frame;
    m.Layout();
    SDL_SetRenderDrawColor(m.renderer, 18, 12, 10, 255);
    SDL_RenderClear(m.renderer);
    const SDL_Color c = Impl::ToSdl(list.clear);
    SDL_SetRenderDrawColor(m.renderer, c.r, c.g, c.b, 255);
    SDL_RenderFillRectF(m.renderer, &m.view);
    for (const DrawCommand& d : list.commands)
    {
        if (!d.masked)
        {
            m.Draw(d);
            continue;
        }
        // Once per mask it overlaps, clipped to that mask; neighbouring masks share their edges.
        for (int k = 0; k < d.clipCount; ++k)
        {
            const Rect& r = list.clips[static_cast<size_t>(d.clipBegin + k)];
            const int x0 = static_cast<int>(std::lround(m.view.x + r.x * m.scale));
            const int y0 = static_cast<int>(std::lround(m.view.y + r.y * m.scale));
            const int x1 = static_cast<int>(std::lround(m.view.x + (r.x + r.w) * m.scale));
            const int y1 = static_cast<int>(std::lround(m.view.y + (r.y + r.h) * m.scale));
            const SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderSetClipRect(m.renderer, &clip);
            m.Draw(d);
        }
        SDL_RenderSetClipRect(m.renderer, nullptr);
    }
    if (m.window) SDL_RenderPresent(m.renderer);
    m.Evict();
}

bool SdlRenderer::SavePng(const std::string& path) const
{
    if (!impl->surface) return false;
    SDL_RenderFlush(impl->renderer);
    return IMG_SavePNG(impl->surface, path.c_str()) == 0;
}

Vector2 SdlRenderer::WindowToReference(float x, float y) const
{
    const Impl& m = *impl;
    float sx = 1, sy = 1;
    if (m.window)
    {
        int ww, wh, ow, oh;
        SDL_GetWindowSize(m.window, &ww, &wh);
        SDL_GetRendererOutputSize(m.renderer, &ow, &oh);
        if (ww > 0 && wh > 0)
        {
            sx = static_cast<float>(ow) / ww;
            sy = static_cast<float>(oh) / wh;
        }
    }
    if (m.scale <= 0) return {x, y};
    return {(x * sx - m.view.x) / m.scale, (y * sy - m.view.y) / m.scale};
}

} // namespace pv
