// SdlRenderer.cpp: drawing the DrawList with SDL_Renderer, SDL_image (SVG) and SDL_ttf.
#include "platform/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>
#define PLUMVALE_AVX2_BLEND 1
#endif
#include <cstdio>
#include <cstring>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/Log.h"
#include "platform/Pictures.h"
#include "platform/SdlPixelDrawing.h"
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

#if defined(PLUMVALE_AVX2_BLEND)
// BlendFill's sums on eight pixels at a time, for processors that have AVX2 (asked once at run
// time): the dimmed screen under a dialog is the dearest fill of a frame. Returns how many of the
// n pixels it blended.
__attribute__((target("avx2"))) inline __m256i Blend16Avx2(__m256i d, __m256i mul, __m256i add)
{
    const __m256i one = _mm256_set1_epi16(1);
    const __m256i m = _mm256_mullo_epi16(d, mul);
    const __m256i q =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(m, one), _mm256_srli_epi16(m, 8)), 8);
    return _mm256_add_epi16(q, add);
}

__attribute__((target("avx2"))) int BlendRowAvx2(Uint8* p, int n, unsigned inva, const unsigned s[4])
{
    const __m256i mul = _mm256_set1_epi16(static_cast<short>(inva));
    const __m256i add =
        _mm256_setr_epi16(static_cast<short>(s[0]), static_cast<short>(s[1]), static_cast<short>(s[2]),
                          static_cast<short>(s[3]), static_cast<short>(s[0]), static_cast<short>(s[1]),
                          static_cast<short>(s[2]), static_cast<short>(s[3]), static_cast<short>(s[0]),
                          static_cast<short>(s[1]), static_cast<short>(s[2]), static_cast<short>(s[3]),
                          static_cast<short>(s[0]), static_cast<short>(s[1]), static_cast<short>(s[2]),
                          static_cast<short>(s[3]));
    const __m256i zero = _mm256_setzero_si256();
    int k = 0;
    for (; k + 8 <= n; k += 8)
    {
        // The unpacks and the pack work within each half, so the pixels keep their places.
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + k * 4));
        const __m256i lo = Blend16Avx2(_mm256_unpacklo_epi8(v, zero), mul, add);
        const __m256i hi = Blend16Avx2(_mm256_unpackhi_epi8(v, zero), mul, add);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + k * 4), _mm256_packus_epi16(lo, hi));
    }
    return k;
}
#endif

} // namespace

struct SdlRenderer::Impl
{
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr; // offscreen target
    SDL_Surface* pixels = nullptr;  // the output's pixels, when the software renderer draws into them
    bool drawingLevel = false;      // composing a still picture, not the output
    std::unordered_map<std::string, std::string> svgText;
    std::unordered_map<std::string, bool> missing;

    struct Cached
    {
        SDL_Texture* texture;
        int w, h;
        uint64_t used;
        bool opaque = false; // every pixel fully covered: drawn at full alpha it is a copy, no blend
        int askedW = 0, askedH = 0; // the size it was rasterised for (a picture keeps its aspect)
        SDL_Rect content{0, 0, 0, 0}; // the pixels that are not fully clear, in the raster
        // The raster's own pixels (ARGB8888, the colour times its alpha), kept for a picture up
        // to 256 pixels a side where the output's pixels are at hand: turned or scaled, it is
        // drawn straight into them.
        SDL_Surface* copy = nullptr;
    };
    static constexpr int kCopyArea = 256 * 256;
    static void Free(const Cached& r)
    {
        SDL_DestroyTexture(r.texture);
        if (r.copy) SDL_FreeSurface(r.copy);
    }
    std::unordered_map<std::string, Cached> textures; // labels, by text and style
    // Pictures by key: rasters at the sizes drawn, and the sizes without a raster of their own
    // asked for last frame and this frame, with the frames running they have been asked for (a
    // size asked for kRestFrames running is a size at rest: it gets its own raster).
    static constexpr int kRestFrames = 6;
    struct Asked
    {
        int w, h, frames;
    };
    struct SizesAsked
    {
        std::vector<Asked> askedBefore, askedNow;
        uint64_t askedFrame = ~uint64_t{0}; // never
        // The last frame it was drawn in (or shown through a still picture), and the one before.
        uint64_t seen = ~uint64_t{0}, seenBefore = ~uint64_t{0};
        void Seen(uint64_t now)
        {
            if (seen == now) return;
            seenBefore = seen;
            seen = now;
        }
        // Whether a size without a raster of its own is at rest this frame (asked any number of
        // times in it). One that was not drawn last frame is taken to be at rest (a still
        // picture, a picture appearing); a size that changes within a few frames is animated.
        bool AtRest(int w, int h, uint64_t now)
        {
            if (askedFrame != now)
            {
                askedBefore.swap(askedNow);
                if (askedFrame + 1 != now) askedBefore.clear();
                askedNow.clear();
                askedFrame = now;
            }
            int running = 1;
            for (const Asked& a : askedNow)
                if (a.w == w && a.h == h) running = 0; // already counted this frame
            if (running)
            {
                for (const Asked& a : askedBefore)
                    if (a.w == w && a.h == h) running = a.frames + 1;
                askedNow.push_back({w, h, running});
            }
            else
                for (const Asked& a : askedNow)
                    if (a.w == w && a.h == h) running = a.frames;
            return seenBefore + 1 != now || running >= kRestFrames;
        }
    };
    struct PictureRasters : SizesAsked
    {
        std::vector<Cached> rasters;
    };
    std::unordered_map<std::string, PictureRasters> pictures;
    size_t pictureCount = 0;
    uint64_t frame = 0;

    // What stands still from frame to frame is composed into pictures of the whole output, drawn
    // with one copy; only the places where that changes are composed again. Two levels: the base
    // holds what has drawn the same for two seconds (background, cells, borders, panels), composed
    // from the commands; the still picture holds what has drawn the same for two frames (pieces at
    // rest as well), composed from the base by a copy and the younger commands over it. A command
    // belongs to a level only when nothing outside that level is drawn under it, so drawing a
    // level first and the rest over it in order is the same picture. The rest is drawn one by one.
    struct StillItem
    {
        uint64_t sign;
        SDL_Rect box;
    };
    struct Level
    {
        explicit Level(uint64_t age) : minAge(age) {}
        uint64_t minAge;
        SDL_Texture* texture = nullptr;
        std::vector<StillItem> items;  // the members last frame, in drawing order
        std::vector<uint8_t> member;   // this frame's, by command
        std::vector<SDL_Rect> dirty;   // where the picture must be composed again
        bool whole = false;
    };
    Level base{120}, steady{2};
    int stillW = 0, stillH = 0;
    uint64_t stillClear = 0;
    SDL_FRect stillView{};
    std::vector<std::pair<uint64_t, uint64_t>> ages, nextAges; // (sign, first frame drawn so), sorted
    std::vector<uint64_t> signs;
    std::vector<SDL_Rect> boxes;
    std::vector<uint8_t> exact;
    std::vector<uint64_t> known;
    std::vector<SDL_Rect> blockers;          // what is outside a level, so far in drawing order
    std::vector<std::vector<int>> buckets;   // blockers by square of the output
    int gridW = 0, gridH = 0;
    static constexpr int kBucket = 64;
    const SDL_Rect* outerClip = nullptr; // while a part of the composed picture is drawn again
    // Offscreen: the output holds last frame's picture (the still picture with drawnOver's
    // boxes drawn over it), so a frame copies the still picture only where it must.
    bool keptOutput = false;
    std::vector<SDL_Rect> drawnOver, overNow, restore;
    std::vector<uint8_t> squares;
    SDL_FRect view{0, 0, 0, 0}; // the 9:16 picture in output pixels
    float scale = 1;            // output pixels per reference unit
    // A window shows its last picture until the list changes: the signs of the list last drawn,
    // with its clear colour and view. A picture drawn from a raster of a size near its own (an
    // animated size) is drawn again until it has its own, whether the list changes or not.
    std::vector<uint64_t> shownSigns;
    Color shownClear;
    SDL_FRect shownView{0, 0, 0, 0};
    bool stale = true, drew = false, approximate = false;

    ~Impl()
    {
        for (auto& [k, c] : textures) Free(c);
        for (auto& [k, p] : pictures)
            for (auto& r : p.rasters) Free(r);
        if (base.texture) SDL_DestroyTexture(base.texture);
        if (steady.texture) SDL_DestroyTexture(steady.texture);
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
        auto old = textures.find(key);
        if (old != textures.end()) Free(old->second);
        Cached& kept = textures[key] = {t, s->w, s->h, frame, false, s->w, s->h, {0, 0, s->w, s->h}};
        if (t) kept.copy = CopyOf(s);
        SDL_FreeSurface(s);
        return t;
    }

    // The raster's pixels for drawing straight into the output's, when they are at hand, with a
    // clear border of one pixel (sampling at the edges reads it).
    SDL_Surface* CopyOf(SDL_Surface* s) const
    {
        if (!pixels || s->w * s->h > kCopyArea) return nullptr;
        SDL_Surface* copy =
            SDL_CreateRGBSurfaceWithFormat(0, s->w + 2, s->h + 2, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!copy) return nullptr;
        SDL_FillRect(copy, nullptr, 0);
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_Rect inside{1, 1, s->w, s->h};
        SDL_BlitSurface(s, nullptr, copy, &inside);
        // Sampled between pixels, a colour times its alpha blends with the clear around it
        // without darkening.
        SDL_PremultiplyAlpha(copy->w, copy->h, copy->format->format, copy->pixels, copy->pitch,
                             copy->format->format, copy->pixels, copy->pitch);
        return copy;
    }

    // A raster of the picture for a drawing of wpx x hpx output pixels, drawn pixel for pixel: the
    // exact size for a size at rest; for an animated size the nearest larger of the steps of about
    // 19%, drawn scaled (an animation passes through sizes that are kept a few frames at most).
    const Cached* Picture(const std::string& key, float wpx, float hpx, int ew, int eh)
    {
        PictureRasters& entry = pictures[key];
        entry.Seen(frame);
        for (Cached& r : entry.rasters)
            if (r.askedW == ew && r.askedH == eh)
            {
                r.used = frame;
                return &r;
            }
        const bool atRest = entry.AtRest(ew, eh, frame);
        const int qw = atRest ? ew : Quantize(wpx), qh = atRest ? eh : Quantize(hpx);
        Cached* near = nullptr;
        float nearest = 0;
        for (Cached& r : entry.rasters)
        {
            if (r.askedW == qw && r.askedH == qh)
            {
                r.used = frame;
                return &r;
            }
            // An animated size is drawn scaled from a raster of a size close to it, when there is
            // one: rasterising a large picture takes milliseconds, a frame of a growing dialog
            // less than that.
            const float kx = static_cast<float>(r.askedW) / static_cast<float>(ew);
            const float ky = static_cast<float>(r.askedH) / static_cast<float>(eh);
            const float off = std::max(std::fabs(std::log(kx)), std::fabs(std::log(ky)));
            if (!atRest && kx >= 0.7f && kx <= 1.6f && ky >= 0.7f && ky <= 1.6f && (!near || off < nearest))
            {
                near = &r;
                nearest = off;
            }
        }
        if (near)
        {
            near->used = frame;
            return near;
        }
        if (missing.count(key)) return nullptr;
        if (planning)
        {
            for (const Needed& n : needed)
                if (n.w == qw && n.h == qh && n.key == key) return nullptr;
            // SVG only: the PNG loader sets itself up on first use, on the drawing thread.
            if (Source source = SourceOf(key); !source.Png()) needed.push_back({key, qw, qh, source});
            return nullptr;
        }
        SDL_Surface* s = Made(key, qw, qh);
        if (!s)
        {
            missing[key] = true;
            Log::Write("missing picture " + key);
            return nullptr;
        }
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        entry.rasters.push_back({t, s->w, s->h, frame, Opaque(s), qw, qh, Content(s)});
        ++pictureCount;
        if (t) entry.rasters.back().copy = CopyOf(s);
        SDL_FreeSurface(s);
        return &entry.rasters.back();
    }

    // The box of the pixels that show (alpha above 0).
    static SDL_Rect Content(SDL_Surface* s)
    {
        if (!s->format->Amask || s->format->BytesPerPixel != 4) return {0, 0, s->w, s->h};
        if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return {0, 0, s->w, s->h};
        int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
        for (int y = 0; y < s->h; ++y)
        {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x)
                if (row[x] & s->format->Amask)
                {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        if (x1 < 0) return {0, 0, 0, 0};
        return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }

    static bool Opaque(SDL_Surface* s)
    {
        if (!s->format->Amask) return true;
        if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
        bool opaque = s->format->BytesPerPixel == 4;
        for (int y = 0; y < s->h && opaque; ++y)
        {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x)
                if ((row[x] & s->format->Amask) != s->format->Amask)
                {
                    opaque = false;
                    break;
                }
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        return opaque;
    }

    // Where a picture's pixels come from: its SVG text (registered, or its file read once and
    // kept), a registered PNG (a player's picture), or its PNG file. Read on the drawing thread;
    // rasterising may run on others.
    struct Source
    {
        const std::string* svg = nullptr;
        const std::string* pngBytes = nullptr;
        std::string png;
        bool Png() const { return pngBytes || !png.empty(); }
    };
    Source SourceOf(const std::string& key)
    {
        Source source;
        source.svg = Pictures::RegisteredSvg(key);
        if (source.svg) return source;
        source.pngBytes = Pictures::RegisteredPng(key);
        if (source.pngBytes) return source;
        auto file = Pictures::FileOf(key);
        if (file && file->size() > 4 && file->compare(file->size() - 4, 4, ".png") == 0)
            source.png = *file;
        else if (file)
        {
            auto cached = svgText.find(key);
            if (cached == svgText.end())
                cached = svgText.emplace(key, ReadWholeFile(*file).value_or(std::string())).first;
            source.svg = &cached->second;
        }
        return source;
    }
    static SDL_Surface* RasteriseSvg(const std::string& svg, int w, int h)
    {
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
        return s;
    }

    // A large picture (a whole-screen background takes tens of milliseconds) is rasterised in
    // horizontal bands side by side: each band is the same picture with its view box cut to the
    // band. Null when the picture does not lend itself (no view box, or drawn out of its aspect).
    static SDL_Surface* RasteriseInBands(const std::string& svg, int w, int h)
    {
        const unsigned cores = std::thread::hardware_concurrency();
        const int bands = static_cast<int>(std::min(8u, cores));
        if (bands < 2 || static_cast<long>(w) * h < 150000) return nullptr;
        const size_t open = svg.find("<svg"), close = open == std::string::npos ? open : svg.find('>', open);
        if (close == std::string::npos) return nullptr;
        std::string root = svg.substr(open, close - open);
        const size_t at = root.find("viewBox=\"");
        double vx, vy, vw, vh;
        if (at == std::string::npos || std::sscanf(root.c_str() + at + 9, "%lf %lf %lf %lf", &vx, &vy, &vw, &vh) != 4 ||
            vw <= 0 || vh <= 0)
            return nullptr;
        const double scale = w / vw;
        if (std::fabs(h / vh - scale) > 1e-6) return nullptr;
        // The root element without its size and view box: each band sets its own.
        for (const char* attribute : {"viewBox=\"", "width=\"", "height=\""})
            if (size_t a = root.find(std::string(" ") + attribute); a != std::string::npos)
                root.erase(a, root.find('"', a + std::strlen(attribute) + 1) + 1 - a);
        SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!whole) return nullptr;
        std::vector<SDL_Surface*> parts(static_cast<size_t>(bands), nullptr);
        std::vector<std::thread> pool;
        const int step = (h + bands - 1) / bands;
        for (int k = 0; k < bands; ++k)
            pool.emplace_back([&, k]
            {
                const int y0 = k * step, rows = std::min(step, h - y0);
                if (rows <= 0) return;
                char box[200];
                std::snprintf(box, sizeof box, " viewBox=\"%.9g %.9g %.9g %.9g\" width=\"%.9g\" height=\"%.9g\"", vx,
                              vy + y0 / scale, vw, rows / scale, vw, rows / scale);
                const std::string band = svg.substr(0, open) + root + box + svg.substr(close);
                parts[static_cast<size_t>(k)] = RasteriseSvg(band, w, rows);
            });
        for (std::thread& t : pool) t.join();
        bool ok = true;
        for (int k = 0; k < bands; ++k)
        {
            SDL_Surface* part = parts[static_cast<size_t>(k)];
            const int y0 = k * step, rows = std::min(step, h - y0);
            if (rows <= 0) continue;
            if (!part || part->w != w || part->h != rows) ok = false;
            if (part && ok)
            {
                SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
                SDL_Rect to{0, y0, w, rows};
                SDL_BlitSurface(part, nullptr, whole, &to);
            }
            if (part) SDL_FreeSurface(part);
        }
        if (ok) return whole;
        SDL_FreeSurface(whole);
        return nullptr;
    }

    static SDL_Surface* Rasterise(const Source& source, int w, int h)
    {
        // A PNG is drawn at its own size.
        if (source.pngBytes)
            return IMG_Load_RW(SDL_RWFromConstMem(source.pngBytes->data(), static_cast<int>(source.pngBytes->size())), 1);
        if (!source.png.empty()) return IMG_Load(source.png.c_str());
        if (!source.svg || source.svg->empty()) return nullptr;
        if (SDL_Surface* banded = RasteriseInBands(*source.svg, w, h)) return banded;
        return RasteriseSvg(*source.svg, w, h);
    }

    // The rasters a frame will make, found before it draws and made side by side on several
    // threads (the first frame of a scene rasterises dozens of pictures).
    struct Needed
    {
        std::string key;
        int w, h;
        Source source;
        SDL_Surface* surface = nullptr;
    };
    std::vector<Needed> needed;
    bool planning = false; // Picture notes what it would rasterise instead of rasterising it

    void Prepare(const DrawList& list)
    {
        needed.clear();
        planning = true;
        for (const DrawCommand& d : list.commands)
        {
            if (d.kind != DrawCommand::Kind::Picture || !d.picture || *d.picture == kSolidPicture || OffPicture(d))
                continue;
            const float w = d.w * scale, h = d.h * scale;
            if (w < 0.5f || h < 0.5f) continue;
            int pw, ph;
            DrawnSize(w, h, pw, ph);
            Picture(*d.picture, w, h, pw, ph);
        }
        planning = false;
        if (needed.size() < 2) return; // one is made where it is drawn
        const size_t threads = std::min<size_t>({needed.size(), 8, std::max(1u, std::thread::hardware_concurrency())});
        std::atomic<size_t> next{0};
        auto work = [&]
        {
            for (size_t k; (k = next.fetch_add(1)) < needed.size();)
                needed[k].surface = Rasterise(needed[k].source, needed[k].w, needed[k].h);
        };
        std::vector<std::thread> pool;
        for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
        for (std::thread& t : pool) t.join();
    }

    // A raster made ahead for this frame, or one made now.
    SDL_Surface* Made(const std::string& key, int w, int h)
    {
        for (Needed& n : needed)
            if (n.surface && n.w == w && n.h == h && n.key == key)
            {
                SDL_Surface* s = n.surface;
                n.surface = nullptr;
                return s;
            }
        return Rasterise(SourceOf(key), w, h);
    }

    void DropNeeded()
    {
        for (Needed& n : needed)
            if (n.surface) SDL_FreeSurface(n.surface);
        needed.clear();
    }

    // Labels by text and style, whatever their size: the sizes asked lately and the metrics of
    // the rasters made (some may have been evicted since).
    struct LabelSizes : SizesAsked
    {
        std::vector<LabelMetrics> made;
    };
    std::unordered_map<std::string, LabelSizes> labelSizes;

    // The raster of a label, and the scale it is drawn at (k): its own size for a size at rest,
    // pixel for pixel; for an animated size (a label punched or growing with its dialog) a raster
    // of a size near it, drawn scaled, or one made at the next of the steps of about 19% (a new
    // font size and its glyphs cost a millisecond; an animation asks for a size each frame).
    const Cached* Label(const DrawCommand& d, const LabelMetrics& m, float& k)
    {
        k = 1;
        const bool baked = m.outline > 0;
        const SDL_Color fill = ToSdl(d.color), line = ToSdl(d.outlineColor);
        const std::string style = std::to_string(d.bold) + ":" + std::to_string(m.wrap > 0) + ":" +
                                  std::to_string(static_cast<int>(d.align)) + ":" +
                                  (baked ? std::to_string(fill.r) + "," + std::to_string(fill.g) + "," +
                                               std::to_string(fill.b) + "," + std::to_string(line.r) + "," +
                                               std::to_string(line.g) + "," + std::to_string(line.b)
                                         : std::string()) +
                                  ":" + *d.text;
        auto keyOf = [&](const LabelMetrics& at)
        {
            return "#text:" + std::to_string(at.px) + ":" + std::to_string(at.outline) + ":" +
                   std::to_string(at.wrap) + ":" + style;
        };
        auto found = [&](const LabelMetrics& at) -> Cached*
        {
            auto it = textures.find(keyOf(at));
            if (it == textures.end()) return nullptr;
            it->second.used = frame;
            return &it->second;
        };
        LabelSizes& sizes = labelSizes[style];
        sizes.Seen(frame);
        if (Cached* own = found(m)) return own;
        LabelMetrics make = m;
        if (!sizes.AtRest(m.px, m.outline, frame))
        {
            // Drawn smaller rather than larger: text scaled up blurs.
            const LabelMetrics* near = nullptr;
            for (const LabelMetrics& r : sizes.made)
            {
                const float ratio = static_cast<float>(r.px) / static_cast<float>(m.px);
                if (ratio >= 0.9f && ratio <= 1.6f &&
                    (!near ||
                     std::fabs(std::log(ratio)) < std::fabs(std::log(static_cast<float>(near->px) / m.px))))
                    if (found(r)) near = &r;
            }
            if (near)
            {
                k = static_cast<float>(m.px) / static_cast<float>(near->px);
                return found(*near);
            }
            make.px = Quantize(static_cast<float>(m.px));
            const float grow = static_cast<float>(make.px) / static_cast<float>(m.px);
            make.outline = static_cast<int>(std::lround(static_cast<float>(m.outline) * grow));
            make.wrap = static_cast<int>(std::lround(static_cast<float>(m.wrap) * grow));
            make.box = m.box * grow;
            k = 1 / grow;
            if (Cached* step = found(make)) return step;
        }
        SDL_Surface* s = RenderLabel(*d.text, make, d.bold, d.align, d.color, d.outlineColor);
        if (!s) return nullptr;
        Keep(keyOf(make), s);
        std::erase_if(sizes.made, [&](const LabelMetrics& r)
                      { return r.px == make.px && r.outline == make.outline && r.wrap == make.wrap; });
        sizes.made.push_back(make);
        return found(make);
    }

    void Evict()
    {
        // Rasters of animated sizes come and go: the cache keeps what was drawn lately.
        if (pictureCount > 1200)
            for (auto& [k, p] : pictures)
                std::erase_if(p.rasters, [&](const Cached& r) {
                    if (frame - r.used <= 120) return false;
                    Free(r);
                    --pictureCount;
                    return true;
                });
        if (labelSizes.size() > 1500)
            std::erase_if(labelSizes, [&](const auto& entry) { return frame - entry.second.seen > 120; });
        if (textures.size() < 1500) return;
        for (auto it = textures.begin(); it != textures.end();)
            if (frame - it->second.used > 120)
            {
                Free(it->second);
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
            float k = 1;
            const Cached* t = Label(d, m, k);
            if (!t || !t->texture) return;
            const SDL_Color col = m.outline > 0 ? SDL_Color{255, 255, 255, ToSdl(d.color).a} : ToSdl(d.color);
            SDL_SetTextureColorMod(t->texture, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(t->texture, col.a);
            if (k != 1)
            {
                // An animated size, from a raster of a size near it.
                approximate = true;
                const float w = static_cast<float>(t->w) * k, h = static_cast<float>(t->h) * k;
                const float x = cx + LabelPictureLeft(m, d.align, w);
                if (t->copy && DrawnIntoPixels(*t->copy, x + w / 2, cy, w, h, d.rotation, false, col)) return;
                SDL_FRect dst{x, cy - h / 2, w, h};
                SDL_RenderCopyExF(renderer, t->texture, nullptr, &dst, d.rotation, nullptr, SDL_FLIP_NONE);
                return;
            }
            const float x = cx + LabelPictureLeft(m, d.align, static_cast<float>(t->w));
            if (d.rotation == 0)
            {
                const SDL_Rect at{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(cy - t->h / 2.0f)), t->w, t->h};
                SDL_RenderCopy(renderer, t->texture, nullptr, &at);
                return;
            }
            SDL_FRect dst{x, cy - t->h / 2.0f, static_cast<float>(t->w), static_cast<float>(t->h)};
            SDL_RenderCopyExF(renderer, t->texture, nullptr, &dst, d.rotation, nullptr, SDL_FLIP_NONE);
            return;
        }
        const float w = d.w * scale, h = d.h * scale;
        if (w < 0.5f || h < 0.5f) return;
        if (*d.picture == kSolidPicture)
        {
            if (d.rotation == 0 && (d.fillMethod == FillMethod::None || d.fillAmount >= 1))
            {
                // A plain rectangle: filled, not drawn as triangles.
                const SDL_Color col = ToSdl(d.color);
                if (col.a < 255 && BlendFill(cx - w / 2, cy - h / 2, w, h, col)) return;
                SDL_SetRenderDrawColor(renderer, col.r, col.g, col.b, col.a);
                const SDL_FRect at{cx - w / 2, cy - h / 2, w, h};
                SDL_RenderFillRectF(renderer, &at);
                return;
            }
            Geometry(nullptr, d, cx, cy, w, h);
            return;
        }
        int pw, ph;
        DrawnSize(w, h, pw, ph);
        const Cached* t = Picture(*d.picture, w, h, pw, ph);
        if (!t || !t->texture) return;
        if (t->askedW != pw || t->askedH != ph) approximate = true;
        if (d.fillMethod != FillMethod::None && d.fillAmount < 1)
        {
            Geometry(t->texture, d, cx, cy, w, h);
            return;
        }
        const SDL_Color col = ToSdl(d.color);
        SDL_SetTextureColorMod(t->texture, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(t->texture, col.a);
        if (Fits(*t, pw, ph) && d.rotation == 0 && !d.flipX)
        {
            // Pixel for pixel: a plain blit, no scaling; a copy when nothing shows through.
            const SDL_Rect at = Placed(*t, cx, cy);
            SDL_SetTextureBlendMode(t->texture, t->opaque && col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderCopy(renderer, t->texture, nullptr, &at);
            SDL_SetTextureBlendMode(t->texture, SDL_BLENDMODE_BLEND);
            return;
        }
        if (t->copy && DrawnIntoPixels(*t->copy, cx, cy, w, h, d.rotation, d.flipX, col)) return;
        SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
        SDL_RenderCopyExF(renderer, t->texture, nullptr, &dst, d.rotation, nullptr, d.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }

    // The output's pixels and the clip, where the software renderer draws into its own picture
    // and no still picture is being composed; false otherwise. What was drawn before is flushed
    // into them.
    bool OutputPixels(PixelBuffer& buffer, PixelBox& box)
    {
        SDL_Surface* out = pixels;
        if (!out || drawingLevel || out->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(out))
            return false;
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer, &clip);
        if (SDL_RectEmpty(&clip)) clip = {0, 0, out->w, out->h};
        SDL_RenderFlush(renderer);
        buffer = {static_cast<uint32_t*>(out->pixels), out->w, out->h, out->pitch};
        box = {clip.x, clip.y, clip.x + clip.w, clip.y + clip.h};
        return true;
    }

    // A picture turned or scaled, drawn straight into the output's pixels: SDL's software
    // renderer makes a scaled and a turned copy of the raster for each, which made a burst of
    // particles the dearest part of a frame.
    bool DrawnIntoPixels(const SDL_Surface& raster, float cx, float cy, float w, float h, float rotation,
                         bool flipX, SDL_Color col)
    {
        PixelBuffer out;
        PixelBox clip;
        if (!OutputPixels(out, clip)) return false;
        const PixelBuffer picture{
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(raster.pixels) + raster.pitch) + 1,
            raster.w - 2, raster.h - 2, raster.pitch};
        const uint8_t tint[4] = {col.r, col.g, col.b, col.a};
        DrawTurnedPicture(out, clip, picture, cx, cy, w, h, rotation, flipX, tint);
        return true;
    }

    // Blends a rectangle of one colour straight into the output's pixels, as SDL's software fill
    // does it (the same sums), many times faster: a screen dimmed under a dialog. Only where the
    // output's pixels are at hand (the software renderer drawing into its own picture); false
    // otherwise, and the renderer fills.
    bool BlendFill(float left, float top, float w, float h, SDL_Color c)
    {
        PixelBuffer out;
        PixelBox box;
        if (!OutputPixels(out, box)) return false;
        SDL_Rect r;
        // SDL's own rounding of a float rectangle to pixels (SDL_RenderFillRectF, software).
        r.x = static_cast<int>(left);
        r.y = static_cast<int>(top);
        r.w = std::max(static_cast<int>(w), 1);
        r.h = std::max(static_cast<int>(h), 1);
        const SDL_Rect clip{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0}, all{0, 0, out.w, out.h};
        if (!SDL_IntersectRect(&r, &clip, &r) || !SDL_IntersectRect(&r, &all, &r)) return true;
        const unsigned a = c.a, inva = 255 - a;
        // Per channel of a pixel (b, g, r, a in memory): inva * d / 255 + s, with s the colour
        // times its alpha / 255 (x / 255 as Div255 rounds it).
        const unsigned s[4] = {c.b * a / 255, c.g * a / 255, c.r * a / 255, a};
        for (int row = r.y; row < r.y + r.h; ++row)
        {
            auto* p = reinterpret_cast<Uint8*>(out.pixels) + row * out.pitch + r.x * 4;
            int k = 0;
#if defined(PLUMVALE_AVX2_BLEND)
            static const bool avx2 = __builtin_cpu_supports("avx2");
            if (avx2) k = BlendRowAvx2(p, r.w, inva, s);
#endif
#if defined(__SSE2__)
            const __m128i mul = _mm_set1_epi16(static_cast<short>(inva));
            const __m128i add = _mm_setr_epi16(static_cast<short>(s[0]), static_cast<short>(s[1]), static_cast<short>(s[2]),
                                               static_cast<short>(s[3]), static_cast<short>(s[0]), static_cast<short>(s[1]),
                                               static_cast<short>(s[2]), static_cast<short>(s[3]));
            const __m128i one = _mm_set1_epi16(1), zero = _mm_setzero_si128();
            auto blend = [&](__m128i d)
            {
                const __m128i m = _mm_mullo_epi16(d, mul);
                const __m128i q = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(m, one), _mm_srli_epi16(m, 8)), 8);
                return _mm_add_epi16(q, add);
            };
            for (; k + 4 <= r.w; k += 4)
            {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k * 4));
                const __m128i lo = blend(_mm_unpacklo_epi8(v, zero)), hi = blend(_mm_unpackhi_epi8(v, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p + k * 4), _mm_packus_epi16(lo, hi));
            }
#endif
            for (; k < r.w; ++k)
                for (int ch = 0; ch < 4; ++ch) p[k * 4 + ch] = static_cast<Uint8>(Div255(inva * p[k * 4 + ch]) + s[ch]);
        }
        return true;
    }

    // What a command draws, as one number: two commands with the same sign draw the same.
    uint64_t Sign(const DrawCommand& d, const DrawList& list) const
    {
        // Eight bytes a step (a byte a step was a tenth of a busy frame's drawing).
        uint64_t h = 1469598103934665603ull;
        auto step = [&h](uint64_t word)
        {
            h = (h ^ word) * 0x9e3779b97f4a7c15ull;
            h ^= h >> 29;
        };
        auto mix = [&](const void* data, size_t n)
        {
            const auto* b = static_cast<const unsigned char*>(data);
            size_t k = 0;
            for (; k + 8 <= n; k += 8)
            {
                uint64_t word;
                std::memcpy(&word, b + k, 8);
                step(word);
            }
            if (k == n) return;
            uint64_t tail = 0;
            std::memcpy(&tail, b + k, n - k);
            step(tail ^ (static_cast<uint64_t>(n - k) << 56));
        };
        auto mixString = [&](const std::string* str)
        {
            if (str) mix(str->data(), str->size());
            mix("|", 1);
        };
        mixString(d.picture);
        mixString(d.text);
        const float numbers[] = {d.cx, d.cy, d.w, d.h, d.rotation, d.color.r, d.color.g, d.color.b, d.color.a,
                                 d.fillAmount, d.fontSize, d.outlineWidth, d.maxWidth, d.maxHeight, d.outlineColor.r,
                                 d.outlineColor.g, d.outlineColor.b, d.outlineColor.a};
        mix(numbers, sizeof numbers);
        const int flags[] = {static_cast<int>(d.kind), d.flipX, static_cast<int>(d.fillMethod), d.fillOrigin,
                             static_cast<int>(d.align), d.bold, d.bestFit, d.masked, d.clipCount};
        mix(flags, sizeof flags);
        if (d.masked)
            for (int k = 0; k < d.clipCount; ++k) mix(&list.clips[static_cast<size_t>(d.clipBegin + k)], sizeof(Rect));
        return h;
    }

    void DrawOne(const DrawList& list, const DrawCommand& d)
    {
        if (OffPicture(d)) return;
        if (!d.masked)
        {
            Draw(d);
            return;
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
            if (outerClip && !SDL_IntersectRect(&clip, outerClip, &clip)) continue;
            SDL_RenderSetClipRect(renderer, &clip);
            Draw(d);
        }
        SDL_RenderSetClipRect(renderer, outerClip);
    }

    // The size in whole pixels a picture is rasterised at for a drawing of w x h output pixels.
    static void DrawnSize(float w, float h, int& pw, int& ph)
    {
        pw = std::max(1, static_cast<int>(std::lround(w)));
        ph = std::max(1, static_cast<int>(std::lround(h)));
    }
    // A raster drawn as it is for that size: a picture keeps its aspect, so its raster may be a
    // pixel narrower or lower than asked.
    static bool Fits(const Cached& r, int pw, int ph) { return std::abs(r.w - pw) <= 1 && std::abs(r.h - ph) <= 1; }
    // Where a raster drawn pixel for pixel goes: centred on the drawing, on whole pixels.
    static SDL_Rect Placed(const Cached& r, float cx, float cy)
    {
        return {static_cast<int>(std::lround(cx - r.w / 2.0f)), static_cast<int>(std::lround(cy - r.h / 2.0f)), r.w, r.h};
    }

    // Whether the command is drawn pixel for pixel (no scaling, turning or partial fill): only
    // those are composed into the still pictures, where they may be drawn again clipped to a part.
    // raster: the picture's raster then (null for labels and rectangles).
    bool PixelForPixel(const DrawCommand& d, const Cached*& raster)
    {
        raster = nullptr;
        if (d.rotation != 0) return false;
        if (d.kind == DrawCommand::Kind::Label) return true;
        if (d.fillMethod != FillMethod::None && d.fillAmount < 1) return false;
        if (*d.picture == kSolidPicture) return true;
        if (d.flipX) return false;
        int pw, ph;
        DrawnSize(d.w * scale, d.h * scale, pw, ph);
        auto it = pictures.find(*d.picture);
        if (it == pictures.end()) return false;
        it->second.Seen(frame);
        for (Cached& r : it->second.rasters)
            if (r.askedW == pw && r.askedH == ph)
            {
                r.used = frame; // shown through a still picture: kept
                raster = &r;
                return Fits(r, pw, ph);
            }
        return false;
    }

    // The output pixels a command may touch (a little more, never less); empty when it draws
    // nothing. scaled is set when a label is drawn scaled (an animated size).
    SDL_Rect Bounds(const DrawCommand& d, const Cached* raster, bool& scaled)
    {
        const float cx = view.x + d.cx * scale, cy = view.y + d.cy * scale;
        if (raster)
        {
            // Drawn pixel for pixel: exactly the raster's pixels that show.
            const SDL_Rect at = Placed(*raster, cx, cy);
            return {at.x + raster->content.x, at.y + raster->content.y, raster->content.w, raster->content.h};
        }
        float x = 0, y = 0, w = 0, h = 0;
        if (d.kind == DrawCommand::Kind::Label)
        {
            const LabelMetrics m = MeasureLabelMetrics(*d.text, LabelBoxOf(d, scale));
            float k = 1;
            const Cached* t = m.px > 0 ? Label(d, m, k) : nullptr;
            if (!t || !t->texture) return {0, 0, 0, 0};
            if (k != 1) scaled = true;
            w = static_cast<float>(t->w) * k;
            h = static_cast<float>(t->h) * k;
            x = cx + LabelPictureLeft(m, d.align, w);
            y = cy - h / 2;
        }
        else
        {
            w = d.w * scale;
            h = d.h * scale;
            if (w < 0.5f || h < 0.5f) return {0, 0, 0, 0};
            x = cx - w / 2;
            y = cy - h / 2;
        }
        if (d.rotation != 0)
        {
            // The rotated rectangle's own box: about its centre.
            const float mx = x + w / 2, my = y + h / 2;
            const float rad = d.rotation * kPi / 180.0f, c = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
            const float rw = w * c + h * sn, rh = w * sn + h * c;
            x = mx - rw / 2;
            y = my - rh / 2;
            w = rw;
            h = rh;
        }
        const int x0 = static_cast<int>(std::floor(x)) - 2, y0 = static_cast<int>(std::floor(y)) - 2;
        const int x1 = static_cast<int>(std::ceil(x + w)) + 2, y1 = static_cast<int>(std::ceil(y + h)) + 2;
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // What is drawn one by one so far, for the overlap test: boxes by buckets of the output.
    bool Blocked(const SDL_Rect& r)
    {
        if (r.w <= 0 || r.h <= 0) return false;
        const int c0 = std::clamp(r.x / kBucket, 0, gridW - 1), c1 = std::clamp((r.x + r.w - 1) / kBucket, 0, gridW - 1);
        const int r0 = std::clamp(r.y / kBucket, 0, gridH - 1), r1 = std::clamp((r.y + r.h - 1) / kBucket, 0, gridH - 1);
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col)
                for (int k : buckets[static_cast<size_t>(row * gridW + col)])
                    if (SDL_HasIntersection(&r, &blockers[static_cast<size_t>(k)])) return true;
        return false;
    }
    void Block(const SDL_Rect& r)
    {
        if (r.w <= 0 || r.h <= 0) return;
        const int k = static_cast<int>(blockers.size());
        blockers.push_back(r);
        const int c0 = std::clamp(r.x / kBucket, 0, gridW - 1), c1 = std::clamp((r.x + r.w - 1) / kBucket, 0, gridW - 1);
        const int r0 = std::clamp(r.y / kBucket, 0, gridH - 1), r1 = std::clamp((r.y + r.h - 1) / kBucket, 0, gridH - 1);
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col) buckets[static_cast<size_t>(row * gridW + col)].push_back(k);
    }

    void Background(Color clear)
    {
        SDL_SetRenderDrawColor(renderer, 18, 12, 10, 255);
        SDL_RenderClear(renderer);
        const SDL_Color c = ToSdl(clear);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
        SDL_RenderFillRectF(renderer, &view);
    }

    // The level's members this frame: old enough, and over nothing drawn before them that is not.
    // Joining can wait (a command outside a level is drawn all the same): a frame lets in new
    // members up to an eighth of the output, so that a board coming to rest is composed over a few
    // frames; one waiting keeps out what lies over it.
    void Members(Level& level, const std::vector<uint64_t>& since)
    {
        const size_t n = signs.size();
        level.member.assign(n, 0);
        blockers.clear();
        for (auto& b : buckets) b.clear();
        known.clear();
        for (const StillItem& item : level.items) known.push_back(item.sign);
        std::sort(known.begin(), known.end());
        const long budget = static_cast<long>(stillW) * stillH / 8;
        long joining = budget;
        for (size_t k = 0; k < n; ++k)
        {
            bool in = frame - since[k] >= level.minAge && exact[k] && boxes[k].w > 0 && !Blocked(boxes[k]);
            if (in && !std::binary_search(known.begin(), known.end(), signs[k]))
            {
                // The first to join may be larger than the whole (the background).
                const long area = static_cast<long>(boxes[k].w) * boxes[k].h;
                in = area <= joining || joining == budget;
                if (in) joining = std::max(0L, joining - area);
            }
            if (in) level.member[k] = 1;
            else Block(boxes[k]);
        }
    }

    // Where the level's picture changed since last frame: members that left or joined, or moved
    // in the order. Merged where they overlap.
    void Changes(Level& level)
    {
        std::vector<StillItem> items;
        std::vector<uint8_t> kept(level.items.size(), 0);
        size_t at = 0; // last frame's members are matched in order
        for (size_t k = 0; k < signs.size(); ++k)
        {
            if (!level.member[k]) continue;
            items.push_back({signs[k], boxes[k]});
            size_t found = at;
            while (found < level.items.size() && level.items[found].sign != signs[k]) ++found;
            if (found < level.items.size())
            {
                kept[found] = 1;
                at = found + 1;
            }
            else
                level.dirty.push_back(boxes[k]);
        }
        for (size_t k = 0; k < level.items.size(); ++k)
            if (!kept[k]) level.dirty.push_back(level.items[k].box);
        level.items.swap(items);
    }

    static void Merge(std::vector<SDL_Rect>& rects, int ow, int oh)
    {
        const SDL_Rect all{0, 0, ow, oh};
        std::vector<SDL_Rect> out;
        for (const SDL_Rect& r : rects)
        {
            SDL_Rect part;
            if (SDL_IntersectRect(&r, &all, &part)) out.push_back(part);
        }
        for (bool merged = true; merged;)
        {
            merged = false;
            for (size_t a = 0; a < out.size() && !merged; ++a)
                for (size_t b = a + 1; b < out.size(); ++b)
                {
                    if (!SDL_HasIntersection(&out[a], &out[b])) continue;
                    // Overlapping places become one where that adds little to compose.
                    SDL_Rect both;
                    SDL_UnionRect(&out[a], &out[b], &both);
                    const long sum = static_cast<long>(out[a].w) * out[a].h + static_cast<long>(out[b].w) * out[b].h;
                    if (static_cast<long>(both.w) * both.h * 4 > sum * 5) continue;
                    out[a] = both;
                    out.erase(out.begin() + static_cast<std::ptrdiff_t>(b));
                    merged = true;
                    break;
                }
        }
        rects.swap(out);
    }

    bool Target(Level& level, int ow, int oh)
    {
        if (!level.texture)
        {
            level.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ow, oh);
            if (!level.texture) return false;
            SDL_SetTextureBlendMode(level.texture, SDL_BLENDMODE_NONE);
            level.whole = true;
        }
        return SDL_SetRenderTarget(renderer, level.texture) == 0;
    }

    // Composes the level's picture inside rect (all of it when null): the base from the
    // background and its members, the still picture from the base and its members younger than it.
    void Compose(const DrawList& list, Level& level, const SDL_Rect* rect)
    {
        outerClip = rect;
        SDL_RenderSetClipRect(renderer, rect);
        const bool overBase = &level == &steady;
        if (overBase) SDL_RenderCopy(renderer, base.texture, rect, rect);
        else
        {
            SDL_SetRenderDrawColor(renderer, 18, 12, 10, 255);
            if (rect) SDL_RenderFillRect(renderer, rect);
            else SDL_RenderClear(renderer);
            const SDL_Color c = ToSdl(list.clear);
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
            SDL_RenderFillRectF(renderer, &view);
        }
        for (size_t k = 0; k < list.commands.size(); ++k)
            if (level.member[k] && !(overBase && base.member[k]) && (!rect || SDL_HasIntersection(&boxes[k], rect)))
                DrawOne(list, list.commands[k]);
        outerClip = nullptr;
        SDL_RenderSetClipRect(renderer, nullptr);
    }

    void Recompose(const DrawList& list, Level& level)
    {
        if (level.whole) Compose(list, level, nullptr);
        else
            for (const SDL_Rect& r : level.dirty) Compose(list, level, &r);
        level.whole = false;
        level.dirty.clear();
    }

    // Copies the still picture into the output: all of it, or the squares of the output that
    // restore's boxes touch, a run of them along a row at a time.
    void CopyStill(bool whole, int ow, int oh)
    {
        constexpr int kSquare = 32;
        const int gw = (ow + kSquare - 1) / kSquare, gh = (oh + kSquare - 1) / kSquare;
        squares.assign(static_cast<size_t>(gw * gh), 0);
        long marked = 0;
        for (const SDL_Rect& r : restore)
        {
            const int c0 = std::max(r.x, 0) / kSquare, c1 = std::min(r.x + r.w - 1, ow - 1) / kSquare;
            const int r0 = std::max(r.y, 0) / kSquare, r1 = std::min(r.y + r.h - 1, oh - 1) / kSquare;
            for (int row = r0; row <= r1; ++row)
                for (int col = c0; col <= c1; ++col)
                {
                    uint8_t& m = squares[static_cast<size_t>(row * gw + col)];
                    marked += !m;
                    m = 1;
                }
        }
        restore.clear();
        if (whole || marked * 4 > static_cast<long>(gw) * gh * 3)
        {
            SDL_RenderCopy(renderer, steady.texture, nullptr, nullptr);
            return;
        }
        for (int row = 0; row < gh; ++row)
            for (int col = 0; col < gw;)
            {
                if (!squares[static_cast<size_t>(row * gw + col)])
                {
                    ++col;
                    continue;
                }
                const int first = col;
                while (col < gw && squares[static_cast<size_t>(row * gw + col)]) ++col;
                SDL_Rect run{first * kSquare, row * kSquare, (col - first) * kSquare, kSquare};
                run.w = std::min(run.w, ow - run.x);
                run.h = std::min(run.h, oh - run.y);
                SDL_RenderCopy(renderer, steady.texture, &run, &run);
            }
    }

    void DropLevels()
    {
        keptOutput = false;
        for (Level* level : {&base, &steady})
        {
            if (level->texture) SDL_DestroyTexture(level->texture);
            level->texture = nullptr;
            level->items.clear();
            level->dirty.clear();
        }
    }

    // Each command's sign, for the still pictures and for a window at rest.
    void Signs(const DrawList& list)
    {
        signs.resize(list.commands.size());
        for (size_t k = 0; k < list.commands.size(); ++k) signs[k] = Sign(list.commands[k], list);
    }

    // The list draws what the window shows already, every picture from its own raster.
    bool Unchanged(const DrawList& list) const
    {
        return !stale && !approximate && signs == shownSigns && list.clear.r == shownClear.r &&
               list.clear.g == shownClear.g && list.clear.b == shownClear.b && view.x == shownView.x &&
               view.y == shownView.y && view.w == shownView.w && view.h == shownView.h;
    }

    // Draws the frame: the still picture, brought up to date where it changed, and the rest over
    // it one by one. Signs(list) first.
    void Frame(const DrawList& list)
    {
        approximate = false;
        const size_t n = list.commands.size();
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        const uint64_t clear = (static_cast<uint64_t>(ToSdl(list.clear).r) << 16) |
                               (static_cast<uint64_t>(ToSdl(list.clear).g) << 8) | ToSdl(list.clear).b;
        if (ow != stillW || oh != stillH || clear != stillClear || view.x != stillView.x || view.y != stillView.y ||
            view.w != stillView.w || view.h != stillView.h)
        {
            DropLevels();
            stillW = ow;
            stillH = oh;
            stillClear = clear;
            stillView = view;
        }
        boxes.resize(n);
        exact.resize(n);
        gridW = ow / kBucket + 1;
        gridH = oh / kBucket + 1;
        buckets.resize(static_cast<size_t>(gridW * gridH));
        // How long each command has drawn the same, by its sign.
        nextAges.clear();
        std::vector<uint64_t> since(n);
        for (size_t k = 0; k < n; ++k)
        {
            const Cached* raster = nullptr;
            const bool off = OffPicture(list.commands[k]);
            exact[k] = !off && PixelForPixel(list.commands[k], raster);
            bool scaled = false;
            boxes[k] = off ? SDL_Rect{0, 0, 0, 0} : Bounds(list.commands[k], raster, scaled);
            if (scaled) exact[k] = 0; // not pixel for pixel: not composed into a still picture
            auto it = std::lower_bound(ages.begin(), ages.end(), std::pair{signs[k], uint64_t{0}});
            since[k] = it != ages.end() && it->first == signs[k] ? it->second : frame;
            nextAges.push_back({signs[k], since[k]});
        }
        std::sort(nextAges.begin(), nextAges.end());
        nextAges.erase(std::unique(nextAges.begin(), nextAges.end(), [](auto& a, auto& b) { return a.first == b.first; }),
                       nextAges.end());
        ages.swap(nextAges);
        Members(base, since);
        Members(steady, since);
        Changes(base);
        Changes(steady);
        Merge(base.dirty, ow, oh);
        steady.dirty.insert(steady.dirty.end(), base.dirty.begin(), base.dirty.end()); // the base shows through
        Merge(steady.dirty, ow, oh);
        drawingLevel = true;
        if (Target(base, ow, oh))
        {
            Recompose(list, base);
            if (Target(steady, ow, oh))
            {
                if (base.whole || steady.whole) steady.whole = true;
                // Offscreen the output keeps last frame's picture: only where the still picture
                // changed and where something was drawn over it, last frame or this one, is it
                // copied again (a window's picture is the whole still picture each frame).
                const bool whole = steady.whole || !keptOutput;
                restore.assign(steady.dirty.begin(), steady.dirty.end());
                Recompose(list, steady);
                SDL_SetRenderTarget(renderer, nullptr);
                drawingLevel = false;
                overNow.clear();
                for (size_t k = 0; k < n; ++k)
                    if (!steady.member[k] && boxes[k].w > 0) overNow.push_back(boxes[k]);
                restore.insert(restore.end(), overNow.begin(), overNow.end());
                restore.insert(restore.end(), drawnOver.begin(), drawnOver.end());
                drawnOver.swap(overNow);
                CopyStill(whole, ow, oh);
                keptOutput = pixels && !window;
                for (size_t k = 0; k < n; ++k)
                    if (!steady.member[k]) DrawOne(list, list.commands[k]);
                return;
            }
        }
        // No picture to compose into: everything is drawn one by one.
        SDL_SetRenderTarget(renderer, nullptr);
        drawingLevel = false;
        DropLevels();
        Background(list.clear);
        for (size_t k = 0; k < n; ++k) DrawOne(list, list.commands[k]);
    }
};

SdlRenderer::SdlRenderer() : impl(std::make_unique<Impl>()) {}
SdlRenderer::~SdlRenderer() = default;

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window)
{
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->impl->window = window;
    // The graphics card's renderer when the machine has one, else SDL's software renderer.
    r->impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r->impl->renderer) r->impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r->impl->renderer)
    {
        Log::Write(std::string("cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r->impl->renderer, &info) == 0)
        Log::Write(std::string("drawing with the ") + (info.name ? info.name : "unnamed") + " renderer (" +
                   ((info.flags & SDL_RENDERER_ACCELERATED) ? "accelerated" : "software") + ")");
    r->impl->Start();
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(int width, int height)
{
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->impl->surface) return nullptr;
    r->impl->renderer = SDL_CreateSoftwareRenderer(r->impl->surface);
    r->impl->pixels = r->impl->surface;
    if (!r->impl->renderer) return nullptr;
    r->impl->Start();
    return r;
}

void SdlRenderer::Invalidate()
{
    impl->stale = true;
}

bool SdlRenderer::LastPresentDrew() const
{
    return impl->drew;
}

void SdlRenderer::Present(const DrawList& list)
{
    Impl& m = *impl;
    m.Layout();
    m.Signs(list);
    // A window whose picture would not change keeps it: no frame is drawn or shown.
    m.drew = !m.window || !m.Unchanged(list);
    if (!m.drew) return;
    ++m.frame;
    m.stale = false;
    m.shownSigns = m.signs;
    m.shownClear = list.clear;
    m.shownView = m.view;
    m.Prepare(list);
    m.Frame(list);
    m.DropNeeded();
    if (m.window) SDL_RenderPresent(m.renderer);
    else SDL_RenderFlush(m.renderer); // the picture is whole when the frame ends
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
