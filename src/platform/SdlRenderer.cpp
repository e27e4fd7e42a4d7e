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

// Wholly outside the 9:16 picture (the map's far levels): nothing of it would show. A label's
// lines are not measured here; a few line heights above and below are room enough.
bool OffPicture(const DrawCommand& d)
{
    if (d.kind == DrawCommand::Kind::Label)
        return d.cy + d.fontSize * 6 < 0 || d.cy - d.fontSize * 6 > kReferenceHeight;
    const float reach = std::sqrt(d.w * d.w + d.h * d.h) / 2; // whatever its rotation
    return d.cx + reach < 0 || d.cx - reach > kReferenceWidth || d.cy + reach < 0 ||
           d.cy - reach > kReferenceHeight;
}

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
    // A window draws into `canvas` and shows it whole. What the canvas shows and what it is asked
    // to show next are kept as bytes, with where each command's bytes begin and the pixels each
    // command covers, so only the part of the picture that changed is drawn again.
    SDL_Texture* canvas = nullptr;
    int canvasW = 0, canvasH = 0;
    std::string shown, next;
    std::vector<size_t> shownAt, nextAt;
    std::vector<SDL_Rect> shownBounds, nextBounds;
    bool stale = true, drew = false;

    ~Impl()
    {
        for (auto& [k, c] : textures) SDL_DestroyTexture(c.texture);
        if (canvas) SDL_DestroyTexture(canvas);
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
        if (const std::string* png = svg ? nullptr : Pictures::RegisteredPng(key))
            s = IMG_Load_RW(SDL_RWFromConstMem(png->data(), static_cast<int>(png->size())), 1);
        else if (!svg)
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

    // The pixels a command may touch, a little generously (filtering bleeds a pixel).
    SDL_Rect Bounds(const DrawCommand& d)
    {
        const float cx = view.x + d.cx * scale, cy = view.y + d.cy * scale;
        float x0, y0, x1, y1;
        if (d.kind == DrawCommand::Kind::Label)
        {
            const LabelMetrics m = MeasureLabelMetrics(*d.text, LabelBoxOf(d, scale));
            const Cached* t = m.px > 0 ? Label(d, m) : nullptr;
            if (!t) return {0, 0, 0, 0};
            x0 = cx + LabelPictureLeft(m, d.align, static_cast<float>(t->w));
            x1 = x0 + static_cast<float>(t->w);
            y0 = cy - static_cast<float>(t->h) / 2;
            y1 = y0 + static_cast<float>(t->h);
        }
        else
        {
            x0 = cx - d.w * scale / 2, x1 = cx + d.w * scale / 2, y0 = cy - d.h * scale / 2,
            y1 = cy + d.h * scale / 2;
        }
        if (d.rotation != 0) // whatever the turn, within the circle through its corners
        {
            const float mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
            const float r = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0)) / 2;
            x0 = mx - r, x1 = mx + r, y0 = my - r, y1 = my + r;
        }
        const int l = static_cast<int>(std::floor(x0)) - 2, t = static_cast<int>(std::floor(y0)) - 2;
        return {l, t, static_cast<int>(std::ceil(x1)) + 2 - l, static_cast<int>(std::ceil(y1)) + 2 - t};
    }

    // Draws the list, or only the part of it inside damage.
    void Paint(const DrawList& list, const SDL_Rect* damage)
    {
        SDL_RenderSetClipRect(renderer, damage);
        SDL_SetRenderDrawColor(renderer, 18, 12, 10, 255);
        if (damage)
            SDL_RenderFillRect(renderer, nullptr); // a clear ignores the clip
        else
            SDL_RenderClear(renderer);
        const SDL_Color c = ToSdl(list.clear);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
        SDL_RenderFillRectF(renderer, &view);
        for (size_t n = 0; n < list.commands.size(); ++n)
        {
            const DrawCommand& d = list.commands[n];
            if (OffPicture(d)) continue;
            SDL_Rect touched;
            if (damage && n < nextBounds.size() && !SDL_IntersectRect(&nextBounds[n], damage, &touched))
                continue;
            if (!d.masked)
            {
                Draw(d);
                continue;
            }
            // Once per mask it overlaps, clipped to that mask; neighbouring masks share their edges.
            for (int k = 0; k < d.clipCount; ++k)
            {
                const Rect& r = list.clips[static_cast<size_t>(d.clipBegin + k)];
                const int x0 = static_cast<int>(std::lround(view.x + r.x * scale));
                const int y0 = static_cast<int>(std::lround(view.y + r.y * scale));
                const int x1 = static_cast<int>(std::lround(view.x + (r.x + r.w) * scale));
                const int y1 = static_cast<int>(std::lround(view.y + (r.y + r.h) * scale));
                SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
                if (damage && !SDL_IntersectRect(&clip, damage, &clip)) continue;
                SDL_RenderSetClipRect(renderer, &clip);
                Draw(d);
            }
            SDL_RenderSetClipRect(renderer, damage);
        }
        SDL_RenderSetClipRect(renderer, nullptr);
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

namespace
{

// The draw list as bytes, field by field, so two lists compare equal exactly when they draw the same.
struct Signature
{
    std::string& bytes;
    template <class T> void Put(const T& v) { bytes.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void Put(const Color& c) { Put(c.r), Put(c.g), Put(c.b), Put(c.a); }
    void Put(const std::string* s)
    {
        const size_t n = s ? s->size() : 0;
        Put(n);
        if (s) bytes += *s;
    }
    void Put(const DrawCommand& d)
    {
        Put(static_cast<int>(d.kind)), Put(d.picture), Put(d.text), Put(d.cx), Put(d.cy), Put(d.w), Put(d.h);
        Put(d.rotation), Put(d.color), Put(d.flipX), Put(static_cast<int>(d.fillMethod)), Put(d.fillAmount);
        Put(d.fillOrigin), Put(d.fontSize), Put(d.outlineWidth), Put(d.maxWidth), Put(d.maxHeight);
        Put(d.outlineColor), Put(static_cast<int>(d.align)), Put(d.bold), Put(d.bestFit), Put(d.clipBegin);
        Put(d.clipCount), Put(d.masked);
    }
};

} // namespace

SdlRenderer::SdlRenderer() : impl(std::make_unique<Impl>()) {}

void SdlRenderer::Invalidate()
{
    impl->stale = true;
}

bool SdlRenderer::LastPresentDrew() const
{
    return impl->drew;
}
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
    if (!m.window)
    {
        m.nextBounds.clear();
        m.Paint(list, nullptr);
        m.Evict();
        return;
    }
    // The list as bytes, and the pixels of each command.
    m.next.clear();
    m.nextAt.clear();
    m.nextBounds.clear();
    Signature sign{m.next};
    sign.Put(list.clear);
    for (const Rect& r : list.clips) sign.Put(r.x), sign.Put(r.y), sign.Put(r.w), sign.Put(r.h);
    for (const DrawCommand& d : list.commands)
    {
        m.nextAt.push_back(m.next.size());
        sign.Put(d);
        m.nextBounds.push_back(OffPicture(d) ? SDL_Rect{0, 0, 0, 0} : m.Bounds(d));
    }
    m.nextAt.push_back(m.next.size());

    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(m.renderer, &ow, &oh);
    if (!m.canvas || m.canvasW != ow || m.canvasH != oh)
    {
        if (m.canvas) SDL_DestroyTexture(m.canvas);
        m.canvas = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ow, oh);
        if (m.canvas) SDL_SetTextureBlendMode(m.canvas, SDL_BLENDMODE_NONE);
        m.canvasW = ow, m.canvasH = oh;
        m.stale = true;
    }
    // What changed: every command whose bytes differ, where it was and where it is; all of it
    // when the commands are not the same ones (or the window asks for it).
    bool whole = m.stale || !m.canvas || m.nextAt.size() != m.shownAt.size() || m.nextAt[0] != m.shownAt[0] ||
                 m.next.compare(0, m.nextAt[0], m.shown, 0, m.shownAt[0]) != 0;
    SDL_Rect damage{0, 0, 0, 0};
    if (!whole)
        for (size_t n = 0; n + 1 < m.nextAt.size(); ++n)
        {
            const size_t a = m.nextAt[n], b = m.nextAt[n + 1], c = m.shownAt[n], e = m.shownAt[n + 1];
            if (b - a == e - c && m.next.compare(a, b - a, m.shown, c, e - c) == 0) continue;
            for (const SDL_Rect& r : {m.nextBounds[n], m.shownBounds[n]})
                if (r.w > 0 && r.h > 0)
                {
                    if (damage.w == 0)
                        damage = r;
                    else
                        SDL_UnionRect(&damage, &r, &damage);
                }
        }
    m.drew = whole || damage.w > 0;
    m.shown.swap(m.next);
    m.shownAt.swap(m.nextAt);
    m.shownBounds = m.nextBounds;
    if (!m.drew) return;
    m.stale = false;
    if (m.canvas)
    {
        SDL_SetRenderTarget(m.renderer, m.canvas);
        m.Paint(list, whole ? nullptr : &damage);
        SDL_SetRenderTarget(m.renderer, nullptr);
        SDL_RenderCopy(m.renderer, m.canvas, nullptr, nullptr);
    }
    else
        m.Paint(list, nullptr);
    SDL_RenderPresent(m.renderer);
    m.Evict();
}

namespace
{

// A stream that writes into a growing string: the picture is encoded in memory first, so the
// file itself is written by our own checked writer.
struct PngBuffer
{
    std::string bytes;
    size_t at = 0;
};

PngBuffer& BufferOf(SDL_RWops* rw)
{
    return *static_cast<PngBuffer*>(rw->hidden.unknown.data1);
}

size_t WriteToBuffer(SDL_RWops* rw, const void* data, size_t size, size_t count)
{
    PngBuffer& b = BufferOf(rw);
    const size_t n = size * count;
    if (b.at + n > b.bytes.size()) b.bytes.resize(b.at + n);
    b.bytes.replace(b.at, n, static_cast<const char*>(data), n);
    b.at += n;
    return count;
}

Sint64 SeekInBuffer(SDL_RWops* rw, Sint64 offset, int whence)
{
    PngBuffer& b = BufferOf(rw);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? Sint64(b.at)
                                                : Sint64(b.bytes.size());
    if (base + offset < 0) return -1;
    b.at = static_cast<size_t>(base + offset);
    return Sint64(b.at);
}

Sint64 SizeOfBuffer(SDL_RWops* rw)
{
    return Sint64(BufferOf(rw).bytes.size());
}
size_t NoRead(SDL_RWops*, void*, size_t, size_t)
{
    return 0;
}
int NoClose(SDL_RWops*)
{
    return 0;
}

} // namespace

bool SdlRenderer::SavePng(const std::string& path, std::string* why) const
{
    auto fail = [why](std::string reason)
    {
        if (why) *why = std::move(reason);
        return false;
    };
    if (!impl->surface) return fail("the picture is not drawn offscreen");
    SDL_RenderFlush(impl->renderer);
    PngBuffer buffer;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return fail(SDL_GetError());
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &buffer;
    rw->write = WriteToBuffer;
    rw->seek = SeekInBuffer;
    rw->size = SizeOfBuffer;
    rw->read = NoRead;
    rw->close = NoClose;
    const bool encoded = IMG_SavePNG_RW(impl->surface, rw, 0) == 0;
    SDL_FreeRW(rw);
    if (!encoded) return fail(SDL_GetError());
    WriteError error;
    if (!WriteWholeFile(path, buffer.bytes, &error)) return fail(error.message);
    return true;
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
