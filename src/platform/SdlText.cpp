// SdlText.cpp: the game's font, label sizes, label pictures and their ink.
#include "platform/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace pv
{

namespace
{

std::string FindFont(bool bold)
{
    if (const char* env = std::getenv(bold ? "PLUMVALE_FONT_BOLD" : "PLUMVALE_FONT")) return env;
    const char* name = bold ? "Comfortaa-Bold.ttf" : "Comfortaa-Regular.ttf";
    const char* dirs[] = {"/usr/share/fonts/truetype/comfortaa/", "/usr/share/fonts/TTF/",
                          "/usr/local/share/fonts/"};
    for (const char* d : dirs)
    {
        std::string p = std::string(d) + name;
        if (FILE* f = std::fopen(p.c_str(), "rb"))
        {
            std::fclose(f);
            return p;
        }
    }
    return {};
}

// The fonts, opened on first use and closed when the program ends.
struct Fonts
{
    bool started = false, tried = false;
    std::string path[2];                     // regular, bold
    std::unordered_map<uint64_t, TTF_Font*> open; // key: size, bold and outline

    ~Fonts()
    {
        for (auto& [key, font] : open)
            if (font) TTF_CloseFont(font);
        if (started) TTF_Quit();
    }

    bool Start()
    {
        if (!tried)
        {
            tried = true;
            started = TTF_Init() == 0;
            path[0] = FindFont(false);
            path[1] = FindFont(true);
            if (path[0].empty()) path[0] = path[1];
            if (path[1].empty()) path[1] = path[0];
        }
        return started && !path[1].empty();
    }

    // A font of each size, weight and outline: a font keeps the glyphs it has drawn, and
    // changing its outline would throw them away.
    TTF_Font* Get(int px, bool bold, int outline)
    {
        if (!Start() || px <= 0) return nullptr;
        outline = std::max(outline, 0);
        const uint64_t key = (static_cast<uint64_t>(px) << 33) | (static_cast<uint64_t>(bold) << 32) |
                             static_cast<uint32_t>(outline);
        auto it = open.find(key);
        if (it != open.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(path[bold ? 1 : 0].c_str(), px);
        if (f && outline > 0) TTF_SetFontOutline(f, outline);
        open[key] = f;
        return f;
    }
};

Fonts& TheFonts()
{
    static Fonts fonts;
    return fonts;
}

// A label's lines split at its line breaks.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines(1);
    for (char c : text)
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    return lines;
}

// The widest of a label's lines on one line each, in pixels, outline included.
int WidestLine(TTF_Font* f, const std::string& text, int outline)
{
    int widest = 0;
    for (const std::string& line : Lines(text))
    {
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    }
    return widest + 2 * outline;
}

// Without the font: an average letter advance of a rounded sans (bold a little wider), lines
// broken at spaces where they pass the wrap width.
Rect EstimateInk(const std::string& text, const LabelMetrics& m, bool bold, TextAlign align)
{
    const float advance = static_cast<float>(m.px) * (bold ? 0.6f : 0.56f);
    const float lineSkip = std::ceil(static_cast<float>(m.px) * 1.14f);
    float widest = 0;
    int count = 0;
    for (const std::string& line : Lines(text))
    {
        float run = 0;
        size_t start = 0;
        while (start <= line.size())
        {
            size_t end = line.find(' ', start);
            if (end == std::string::npos) end = line.size();
            const float word = static_cast<float>(end - start) * advance;
            if (m.wrap > 0 && run > 0 && run + advance + word > static_cast<float>(m.wrap))
            {
                widest = std::max(widest, run);
                ++count;
                run = word;
            }
            else
                run += (run > 0 ? advance : 0) + word;
            start = end + 1;
        }
        widest = std::max(widest, run);
        ++count;
    }
    widest += static_cast<float>(2 * m.outline);
    const float height = static_cast<float>(count) * lineSkip + static_cast<float>(2 * m.outline);
    const float picture = m.wrap > 0 && count > 1 ? static_cast<float>(m.wrap + 2 * m.outline) : widest;
    float left = LabelPictureLeft(m, align, picture);
    if (picture > widest) // wrapped lines sit in the wrap width by their alignment
        left += align == TextAlign::Left    ? 0
                : align == TextAlign::Right ? picture - widest
                                            : (picture - widest) / 2;
    // The letters fill about the middle three quarters of each line's box.
    return {left, -height / 2 + lineSkip * 0.12f, widest, height - lineSkip * 0.24f};
}

} // namespace

TTF_Font* GameFont(int px, bool bold, int outline)
{
    return TheFonts().Get(px, bold, outline);
}

bool GameFontAvailable()
{
    return TheFonts().Start();
}

namespace
{

// The size a label is drawn at before any fitting.
LabelMetrics PlainMetrics(const std::string& text, const LabelBox& b)
{
    LabelMetrics m;
    // A label shrinking away (a dialog closing) stops being drawn before it is a smear of pixels.
    const float raw = b.lineHeight * 0.8f;
    if (raw < 4 || text.empty()) return m;
    m.px = static_cast<int>(std::lround(raw));
    m.outline = b.outlined ? static_cast<int>(std::lround(b.outlineWidth)) : 0;
    m.box = b.maxWidth > 0 ? b.maxWidth : 0;
    m.wrap = b.maxWidth > 0 ? static_cast<int>(b.maxWidth) : 0;
    return m;
}

// Whether a label drawn with these metrics stays inside its box.
bool Fits(const std::string& text, const LabelMetrics& m, const LabelBox& b)
{
    TTF_Font* f = GameFont(m.px, b.bold);
    const float advance = static_cast<float>(m.px) * (b.bold ? 0.6f : 0.56f);
    if (m.wrap == 0)
    {
        float widest = 0;
        if (f)
            widest = static_cast<float>(WidestLine(f, text, m.outline));
        else
            for (const std::string& line : Lines(text))
                widest = std::max(widest, static_cast<float>(line.size()) * advance +
                                              static_cast<float>(2 * m.outline));
        return widest <= b.maxWidth;
    }
    float height = 0;
    if (f)
    {
        SDL_Surface* s = RenderLabel(text, m, b.bold, b.align, Color::white(), Color::black());
        if (!s) return true;
        height = static_cast<float>(s->h);
        SDL_FreeSurface(s);
    }
    else
    {
        const float perLine = std::max(1.0f, std::floor(static_cast<float>(m.wrap) / advance));
        float lines = 0;
        for (const std::string& line : Lines(text))
            lines += std::max(1.0f, std::ceil(static_cast<float>(line.size()) / perLine));
        height = lines * std::ceil(static_cast<float>(m.px) * 1.14f) + static_cast<float>(2 * m.outline);
    }
    return height <= b.maxHeight;
}

// The largest size at which a label that fits itself stays in its box (the smallest size drawn
// when none does), remembered, as labels are drawn every frame.
LabelMetrics FittedMetrics(const std::string& text, const LabelBox& b)
{
    LabelMetrics m = PlainMetrics(text, b);
    if (m.px == 0) return m;
    if (b.maxHeight <= 0) m.wrap = 0; // one line
    static std::unordered_map<std::string, int> remembered;
    char key[96];
    std::snprintf(key, sizeof key, "%d:%d:%d:%d:%d:%d:", m.px, static_cast<int>(b.maxWidth),
                  static_cast<int>(b.maxHeight), m.outline, b.bold ? 1 : 0, static_cast<int>(b.align));
    const std::string k = key + text;
    auto it = remembered.find(k);
    int px = m.px;
    if (it != remembered.end())
        px = it->second;
    else
    {
        const int full = m.px, fullOutline = m.outline;
        LabelMetrics trial = m;
        while (trial.px > 4 && !Fits(text, trial, b))
        {
            trial.px -= std::max(1, trial.px / 16);
            trial.px = std::max(4, trial.px);
            trial.outline = static_cast<int>(std::lround(static_cast<float>(fullOutline * trial.px) / full));
        }
        px = trial.px;
        if (remembered.size() > 4096) remembered.clear();
        remembered.emplace(k, px);
    }
    m.outline = static_cast<int>(std::lround(static_cast<float>(m.outline * px) / static_cast<float>(m.px)));
    m.px = px;
    return m;
}

} // namespace

LabelMetrics MeasureLabelMetrics(const std::string& text, const LabelBox& box)
{
    if (box.bestFit && box.maxWidth > 0) return FittedMetrics(text, box);
    return PlainMetrics(text, box);
}

SDL_Surface* RenderLabel(const std::string& text, const LabelMetrics& m, bool bold, TextAlign align,
                         Color fillColor, Color outlineColor)
{
    TTF_Font* f = m.px > 0 ? GameFont(m.px, bold) : nullptr;
    if (!f) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
#if SDL_TTF_VERSION_ATLEAST(2, 0, 18)
    TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
#endif
    SDL_Surface* fill = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(m.wrap));
    if (!fill || m.outline <= 0) return fill;
    // The outline is a second rendering with a thick stroke, in the outline colour, under the fill.
    // The stroke widens a line by the outline on each side: wrap it that much wider, or a line that
    // just fits would break in the outline and not in the fill.
    TTF_Font* stroke = GameFont(m.px, bold, m.outline);
    if (!stroke) return fill;
#if SDL_TTF_VERSION_ATLEAST(2, 0, 18)
    TTF_SetFontWrappedAlign(stroke, TTF_GetFontWrappedAlign(f));
#endif
    const auto byte = [](float v)
    { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    const SDL_Color oc{byte(outlineColor.r), byte(outlineColor.g), byte(outlineColor.b), 255};
    const int outlineWrap = m.wrap > 0 ? m.wrap + 2 * m.outline : 0;
    SDL_Surface* back = TTF_RenderUTF8_Blended_Wrapped(stroke, text.c_str(), oc, static_cast<Uint32>(outlineWrap));
    if (!back) return fill;
    SDL_Surface* both = SDL_CreateRGBSurfaceWithFormat(0, back->w, back->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!both)
    {
        SDL_FreeSurface(back);
        return fill;
    }
    SDL_SetSurfaceBlendMode(back, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(back, nullptr, both, nullptr);
    // The fill is white; tinting it by the draw colour later would tint the outline too, so the
    // fill colour is baked in here and the pair is drawn untinted.
    SDL_SetSurfaceColorMod(fill, byte(fillColor.r), byte(fillColor.g), byte(fillColor.b));
    SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
    SDL_Rect at{m.outline, m.outline, fill->w, fill->h};
    SDL_BlitSurface(fill, nullptr, both, &at);
    SDL_FreeSurface(back);
    SDL_FreeSurface(fill);
    return both;
}

float LabelPictureLeft(const LabelMetrics& m, TextAlign align, float pictureWidth)
{
    if (m.box <= 0 && align == TextAlign::Center) return -pictureWidth / 2;
    if (align == TextAlign::Left) return -m.box / 2;
    if (align == TextAlign::Right) return m.box / 2 - pictureWidth;
    return -pictureWidth / 2;
}

Rect MeasureLabelInk(const std::string& text, const LabelBox& box)
{
    const bool bold = box.bold;
    const TextAlign align = box.align;
    const LabelMetrics m = MeasureLabelMetrics(text, box);
    if (m.px == 0) return {};
    if (!GameFontAvailable()) return EstimateInk(text, m, bold, align);
    SDL_Surface* s = RenderLabel(text, m, bold, align, Color::white(), Color::black());
    if (!s) return {};
    // The columns and rows that hold any ink.
    int first = s->w, last = -1, top = s->h, bottom = -1;
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb)
    {
        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h; ++y)
        {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
            for (int x = 0; x < argb->w; ++x)
                if ((row[x] >> 24) != 0)
                {
                    first = std::min(first, x);
                    last = std::max(last, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        }
        SDL_UnlockSurface(argb);
        if (argb != s) SDL_FreeSurface(argb);
    }
    const float w = static_cast<float>(s->w), h = static_cast<float>(s->h);
    SDL_FreeSurface(s);
    if (last < first) return {};
    const float left = LabelPictureLeft(m, align, w);
    return {left + static_cast<float>(first), -h / 2 + static_cast<float>(top),
            static_cast<float>(last - first + 1), static_cast<float>(bottom - top + 1)};
}

} // namespace pv
