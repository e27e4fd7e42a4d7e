// WebRenderer.cpp: the draw list as one array of numbers a frame, drawn by web/lib/canvas.js.
// Pictures and labels are named by small numbers: a picture's source (SVG text, PNG bytes or an
// asset file) and a label's text and style go to the page once, when first drawn.
#include "platform/WebRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Log.h"
#include "platform/Pictures.h"

// Turns a frame's draw list into one flat float array and hands it to the page in a single call.
// Present lays out the fitted picture, adds records of kStride floats for the drawings, sends them
// together, then evicts stale labels. On the way, Picture and LabelOf swap a key for a small id,
// and send the source or the text to the page only when the key is not in their maps. Layout sets
// the offset and scale that the records and both coordinate conversions use, so it has to run
// before them.
extern "C"
{
    // web/lib/canvas.js
    void plumvale_canvas_size(int* size);
    void plumvale_canvas_picture(int id, int kind, const char* bytes, int length);
    void plumvale_canvas_label(int id, const char* text, int px, int bold, int outline, int wrap, int align,
                               const float* colours);
    void plumvale_canvas_forget_label(int id);
    int plumvale_canvas_present(const float* records, int count, const float* frame);
    int plumvale_canvas_pending();
    void plumvale_canvas_first_frames(double* times);
}

namespace pv
{

namespace
{

// One record a drawing, in canvas pixels (canvas.js reads the same layout).
enum Field
{
    kKind,
    kId,
    kCx,
    kCy,
    kW,
    kH,
    kRotation,
    kR,
    kG,
    kB,
    kA,
    kFlip,
    kFill,
    kFillAmount,
    kFillOrigin,
    kAlign,
    kClipX0,
    kClipY0,
    kClipX1,
    kClipY1,
    // The number of fields, 20, so three drawings make 60 floats. A new field goes before it and
    // has to be matched in canvas.js.
    kStride
};
enum Kind
{
    kPicture = 0,
    kSolid = 1,
    kLabel = 2,
};
enum Source
{
    kSvgText = 0,
    kPngBytes = 1,
    kAssetFile = 2,
};

int Byte(float v)
{
    // 0.5 gives 128 (127.5 rounds away from zero). The clamp makes 1.2 give 255 rather than spill
    // into the next colour when the bytes are packed in LabelOf.
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

} // namespace

struct WebRenderer::Impl
{
    std::unordered_map<std::string, int> pictures; // key to id; -1: missing, logged once
    int nextPicture = 1;
    struct Label
    {
        int id;
        uint64_t used;
    };
    std::unordered_map<std::string, Label> labels;
    int nextLabel = 1;
    uint64_t frame = 0;
    std::vector<float> records;
    float viewX = 0, viewY = 0, viewW = 0, viewH = 0, scale = 1;

    void Layout()
    {
        int size[2] = {0, 0};
        plumvale_canvas_size(size);
        // At least 1, so a canvas with no size yet does not lead to a division by zero below.
        const float ow = static_cast<float>(std::max(1, size[0])),
                    oh = static_cast<float>(std::max(1, size[1]));
        const float aspect = kReferenceWidth / kReferenceHeight;
        float w = ow, h = oh;
        // The side that is too long for the aspect is cut. At 9:16, a canvas of 1920 by 1080 keeps
        // h at 1080 and gets w 607.5, which leaves a viewX of 656.25 on either side.
        if (w / h > aspect)
            w = h * aspect;
        else
            h = w / aspect;
        viewX = (ow - w) / 2;
        viewY = (oh - h) / 2;
        viewW = w;
        viewH = h;
        scale = h / kReferenceHeight;
    }

    int Picture(const std::string& key)
    {
        auto it = pictures.find(key);
        if (it != pictures.end()) return it->second;
        int id = -1;
        if (const std::string* svg = Pictures::RegisteredSvg(key))
            id = Define(kSvgText, *svg);
        else if (const std::string* png = Pictures::RegisteredPng(key))
            id = Define(kPngBytes, *png);
        else if (auto file = Pictures::FileOf(key))
            id = Define(kAssetFile, *file);
        if (id < 0) Log::Write("missing picture " + key);
        // Stored even when it is -1, so a key without a source is not looked up again, even if one
        // is registered later.
        pictures[key] = id;
        return id;
    }

    int Define(Source source, const std::string& bytes)
    {
        const int id = nextPicture++;
        // The length goes along because PNG bytes can hold zeros.
        plumvale_canvas_picture(id, source, bytes.data(), static_cast<int>(bytes.size()));
        return id;
    }

    int LabelOf(const DrawCommand& d, int px)
    {
        // An outline that is transparent or rounds to less than one pixel comes out as 0, and then
        // its colour stays out of the key.
        const int outline = d.outlineColor.a > 0 ? static_cast<int>(std::lround(d.outlineWidth * scale)) : 0;
        const int wrap = d.maxWidth > 0 ? static_cast<int>(d.maxWidth * scale) : 0;
        // Packed into one number: red 1, green 0.5 and blue 0 become 255 << 16 | 128 << 8, which
        // is 16744448.
        const int fill = Byte(d.color.r) << 16 | Byte(d.color.g) << 8 | Byte(d.color.b);
        const int edge = Byte(d.outlineColor.r) << 16 | Byte(d.outlineColor.g) << 8 | Byte(d.outlineColor.b);
        // What the page is sent goes into the key, colours as bytes, or two different labels would
        // share an id. Alpha is left out because it travels in the record, so a fading text keeps
        // its label. The text comes last, so colons in it cannot be taken for field breaks.
        std::string key = std::to_string(px) + ":" + std::to_string(d.bold) + ":" + std::to_string(outline) +
                          ":" + std::to_string(wrap) + ":" + std::to_string(static_cast<int>(d.align)) + ":" +
                          std::to_string(fill) + ":" + (outline > 0 ? std::to_string(edge) : std::string()) +
                          ":" + *d.text;
        auto it = labels.find(key);
        if (it != labels.end())
        {
            // Marks the label as drawn in this frame, which keeps Evict from dropping it.
            it->second.used = frame;
            return it->second.id;
        }
        const int id = nextLabel++;
        const float colours[6] = {d.color.r,        d.color.g,        d.color.b,
                                  d.outlineColor.r, d.outlineColor.g, d.outlineColor.b};
        plumvale_canvas_label(id, d.text->c_str(), px, d.bold ? 1 : 0, outline, wrap,
                              static_cast<int>(d.align), colours);
        labels.emplace(std::move(key), Label{id, frame});
        return id;
    }

    // Labels not drawn for two seconds go once there are many (a score that counts up).
    void Evict()
    {
        if (labels.size() < 1500) return;
        // Frames are counted, not seconds: a label last drawn in frame 100 goes in frame 221 at
        // the earliest.
        for (auto it = labels.begin(); it != labels.end();)
            if (frame - it->second.used > 120)
            {
                plumvale_canvas_forget_label(it->second.id);
                it = labels.erase(it);
            }
            else
                ++it;
    }

    void Add(const DrawCommand& d, const Rect* clip)
    {
        float r[kStride] = {};
        r[kCx] = viewX + d.cx * scale;
        r[kCy] = viewY + d.cy * scale;
        r[kRotation] = d.rotation;
        r[kR] = d.color.r;
        r[kG] = d.color.g;
        r[kB] = d.color.b;
        r[kA] = d.color.a;
        // An inverted range cannot come from a clip of non-negative width, so it can stand for
        // none.
        r[kClipX0] = 1;
        r[kClipX1] = 0; // no clip
        if (clip)
        {
            // Each edge is rounded from its own position, not from a rounded width, so two masks
            // that share an edge meet on the same pixel.
            r[kClipX0] = std::round(viewX + clip->x * scale);
            r[kClipY0] = std::round(viewY + clip->y * scale);
            r[kClipX1] = std::round(viewX + (clip->x + clip->w) * scale);
            r[kClipY1] = std::round(viewY + (clip->y + clip->h) * scale);
        }
        if (d.kind == DrawCommand::Kind::Label)
        {
            const int px = std::max(4, static_cast<int>(std::lround(d.fontSize * scale * 0.8f)));
            r[kKind] = kLabel;
            r[kId] = static_cast<float>(LabelOf(d, px));
            r[kW] = d.maxWidth > 0 ? d.maxWidth * scale : 0;
            r[kAlign] = static_cast<float>(static_cast<int>(d.align));
        }
        else
        {
            r[kW] = d.w * scale;
            r[kH] = d.h * scale;
            // Tested before the picture is looked up, so a sprite under half a pixel does not send
            // its source to the page.
            if (r[kW] < 0.5f || r[kH] < 0.5f) return;
            if (*d.picture == kSolidPicture)
                r[kKind] = kSolid;
            else
            {
                const int id = Picture(*d.picture);
                if (id < 0) return;
                r[kKind] = kPicture;
                r[kId] = static_cast<float>(id);
            }
            r[kFlip] = d.flipX ? 1 : 0;
            r[kFill] = static_cast<float>(static_cast<int>(d.fillMethod));
            r[kFillAmount] = std::clamp(d.fillAmount, 0.0f, 1.0f);
            r[kFillOrigin] = static_cast<float>(d.fillOrigin);
        }
        records.insert(records.end(), r, r + kStride);
    }
};

WebRenderer::WebRenderer() : impl(std::make_unique<Impl>()) {}
WebRenderer::~WebRenderer() = default;

void WebRenderer::Present(const DrawList& list)
{
    Impl& m = *impl;
    ++m.frame;
    m.Layout();
    m.records.clear();
    for (const DrawCommand& d : list.commands)
    {
        if (!d.masked)
        {
            m.Add(d, nullptr);
            continue;
        }
        // Once per mask it overlaps, clipped to that mask.
        for (int k = 0; k < d.clipCount; ++k) m.Add(d, &list.clips[static_cast<size_t>(d.clipBegin + k)]);
    }
    const float frame[8] = {m.viewX, m.viewY,      m.viewW,      m.viewH,
                            m.scale, list.clear.r, list.clear.g, list.clear.b};
    plumvale_canvas_present(m.records.data(), static_cast<int>(m.records.size() / kStride), frame);
    m.Evict();
}

Vector2 WebRenderer::CanvasToReference(float x, float y) const
{
    // Laid out afresh, since the canvas may have changed size after the last frame. On a 1920 by
    // 1080 canvas an x of 656.25 becomes 0, and points left of the picture come out negative.
    impl->Layout();
    if (impl->scale <= 0) return {x, y};
    return {(x - impl->viewX) / impl->scale, (y - impl->viewY) / impl->scale};
}

Vector2 WebRenderer::ReferenceToCanvas(Vector2 ref) const
{
    impl->Layout();
    return {impl->viewX + ref.x * impl->scale, impl->viewY + ref.y * impl->scale};
}

int WebRenderer::PicturesPending() const
{
    return plumvale_canvas_pending();
}

void WebRenderer::FirstFrames(double& drawn, double& whole) const
{
    double times[2] = {0, 0};
    plumvale_canvas_first_frames(times);
    drawn = times[0];
    whole = times[1];
}

} // namespace pv
