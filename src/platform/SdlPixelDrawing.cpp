// SdlPixelDrawing.cpp: a turned and scaled picture drawn straight into the output's pixels.
#include "platform/SdlPixelDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Math.h"

namespace pv
{

namespace
{

// One output pixel: the four picture pixels around the sample (two side by side at upper, the two
// below them at lower; b, g, r, a in memory, the colour times its alpha), weighted by the sample's
// place between them (fractions of 256), tinted and blended over d: what is under it shows
// through by one less the alpha.
#if defined(__SSE2__)
struct Tint
{
    // The colour's factors times the alpha's: the picture's colour is times its alpha already.
    explicit Tint(const uint8_t t[4])
        : v(_mm_setr_epi16(static_cast<short>(t[2] * t[3] / 255), static_cast<short>(t[1] * t[3] / 255),
                           static_cast<short>(t[0] * t[3] / 255), t[3], 0, 0, 0, 0))
    {
    }
    __m128i v;
};

// x / 255 in each lane, for x up to 255 * 255.
inline __m128i Div255(__m128i x)
{
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

inline uint32_t Blend(const uint32_t* upper, const uint32_t* lower, unsigned fx, unsigned fy,
                      const Tint& tint, uint32_t d)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(lower)), zero);
    // Between the rows, both columns at once, then between the columns; in 128ths, so that each
    // difference times its fraction fits 16 bits with its sign.
    const __m128i down = _mm_set1_epi16(static_cast<short>(fy >> 1)),
                  across = _mm_set1_epi16(static_cast<short>(fx >> 1));
    const __m128i v =
        _mm_add_epi16(top, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(bottom, top), down), 7));
    const __m128i right = _mm_unpackhi_epi64(v, v);
    __m128i s = _mm_add_epi16(v, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(right, v), across), 7));
    s = Div255(_mm_mullo_epi16(s, tint.v));
    if (_mm_extract_epi16(s, 3) == 0) return d;
    const __m128i clear = _mm_sub_epi16(_mm_set1_epi16(255), _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)));
    const __m128i under = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d)), zero);
    const __m128i blended = _mm_add_epi16(s, Div255(_mm_mullo_epi16(under, clear)));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(blended, blended)));
}

// Two output pixels side by side (d[0], d[1]), each from its own four picture pixels, with the
// same sums as Blend: the rows' and the tint's work shares the registers.
inline void Blend2(const uint32_t* upperA, const uint32_t* lowerA, unsigned fxA, unsigned fyA,
                   const uint32_t* upperB, const uint32_t* lowerB, unsigned fxB, unsigned fyB,
                   const Tint& tint, uint32_t* d)
{
    const __m128i zero = _mm_setzero_si128();
    auto load = [&](const uint32_t* p)
    { return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero); };
    auto down = [&](const uint32_t* upper, const uint32_t* lower, unsigned fy)
    {
        const __m128i top = load(upper), bottom = load(lower);
        return _mm_add_epi16(top, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(bottom, top),
                                                                 _mm_set1_epi16(static_cast<short>(fy >> 1))),
                                                 7));
    };
    const __m128i a = down(upperA, lowerA, fyA), b = down(upperB, lowerB, fyB);
    const __m128i left = _mm_unpacklo_epi64(a, b), right = _mm_unpackhi_epi64(a, b);
    const short ax = static_cast<short>(fxA >> 1), bx = static_cast<short>(fxB >> 1);
    const __m128i across = _mm_setr_epi16(ax, ax, ax, ax, bx, bx, bx, bx);
    __m128i s = _mm_add_epi16(left, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(right, left), across), 7));
    s = Div255(_mm_mullo_epi16(s, _mm_unpacklo_epi64(tint.v, tint.v)));
    const int alphaA = _mm_extract_epi16(s, 3), alphaB = _mm_extract_epi16(s, 7);
    if ((alphaA | alphaB) == 0) return;
    const __m128i clear = _mm_sub_epi16(
        _mm_set1_epi16(255),
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3)));
    const __m128i under = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d)), zero);
    const __m128i blended = _mm_add_epi16(s, Div255(_mm_mullo_epi16(under, clear)));
    const __m128i packed = _mm_packus_epi16(blended, blended);
    // A pixel whose sample is clear keeps what is under it, as Blend leaves it.
    if (alphaA) d[0] = static_cast<uint32_t>(_mm_cvtsi128_si32(packed));
    if (alphaB) d[1] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(packed, 4)));
}
#else
struct Tint
{
    explicit Tint(const uint8_t t[4]) : k{t[2] * t[3] / 255u, t[1] * t[3] / 255u, t[0] * t[3] / 255u, t[3]} {}
    unsigned k[4]; // by channel: b, g, r, a
};

inline uint32_t Blend(const uint32_t* upper, const uint32_t* lower, unsigned fx, unsigned fy,
                      const Tint& tint, uint32_t d)
{
    const uint32_t t[4] = {upper[0], upper[1], lower[0], lower[1]};
    const unsigned w11 = (fx * fy + 128) >> 8, w01 = fx - w11, w10 = fy - w11, w00 = 256 - fx - fy + w11;
    unsigned c[4];
    for (int ch = 0; ch < 4; ++ch)
    {
        auto at = [&](int k) { return (t[k] >> (8 * ch)) & 255u; };
        c[ch] = Div255(((at(0) * w00 + at(1) * w01 + at(2) * w10 + at(3) * w11 + 128) >> 8) * tint.k[ch]);
    }
    if (c[3] == 0) return d;
    uint32_t out = 0;
    for (int ch = 0; ch < 4; ++ch)
        out |= (c[ch] + Div255(((d >> (8 * ch)) & 255u) * (255 - c[3]))) << (8 * ch);
    return out;
}
#endif

// Narrows [lo, hi) to the steps t where s0 + a * t lies strictly between low and high; inverse
// is 1 / a, found once a drawing (the bounds only need to hold within a pixel: each pixel is
// tested again).
void Within(double s0, double a, double inverse, double low, double high, double& lo, double& hi)
{
    if (std::fabs(a) < 1e-12)
    {
        if (s0 <= low || s0 >= high) hi = lo;
        return;
    }
    double t0 = (low - s0) * inverse, t1 = (high - s0) * inverse;
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
}

} // namespace

void DrawTurnedPicture(const PixelBuffer& out, PixelBox clip, const PixelBuffer& picture, float cx, float cy,
                       float w, float h, float degrees, bool flipX, const uint8_t tint[4])
{
    const int pw = picture.w, ph = picture.h;
    if (tint[3] == 0 || !(w > 0) || !(h > 0) || pw <= 0 || ph <= 0) return;
    clip.x0 = std::max(clip.x0, 0);
    clip.y0 = std::max(clip.y0, 0);
    clip.x1 = std::min(clip.x1, out.w);
    clip.y1 = std::min(clip.y1, out.h);
    const double rad = static_cast<double>(degrees) * kPi / 180, c = std::cos(rad), s = std::sin(rad);
    const double ex = (std::fabs(w * c) + std::fabs(h * s)) / 2,
                 ey = (std::fabs(w * s) + std::fabs(h * c)) / 2;
    const int x0 = std::max(clip.x0, static_cast<int>(std::floor(cx - ex)) - 1);
    const int x1 = std::min(clip.x1, static_cast<int>(std::ceil(cx + ex)) + 1);
    const int y0 = std::max(clip.y0, static_cast<int>(std::floor(cy - ey)) - 1);
    const int y1 = std::min(clip.y1, static_cast<int>(std::ceil(cy + ey)) + 1);
    if (x0 >= x1 || y0 >= y1) return;
    // Where output pixel (x, y) samples the picture, in its pixels with their centres on whole
    // numbers: the pixel's centre turned back about the drawing's centre and scaled to the picture.
    const double kx = (flipX ? -1.0 : 1.0) * pw / w, ky = static_cast<double>(ph) / h;
    const double ux = kx * c, uy = kx * s, vx = -ky * s, vy = ky * c;
    const double u0 = kx * ((0.5 - cx) * c + (0.5 - cy) * s) + pw / 2.0 - 0.5;
    const double v0 = ky * ((0.5 - cy) * c - (0.5 - cx) * s) + ph / 2.0 - 0.5;
    const int du = static_cast<int>(std::lround(ux * 65536)), dv = static_cast<int>(std::lround(vx * 65536));
    const double perUx = std::fabs(ux) < 1e-12 ? 0 : 1 / ux, perVx = std::fabs(vx) < 1e-12 ? 0 : 1 / vx;
    const Tint shade(tint);
    const auto* from = reinterpret_cast<const uint8_t*>(picture.pixels);
    const long pitch = picture.pitch;
#if defined(__SSE2__)
    // The output's rows are seldom in the cache (the still picture was copied over the whole
    // output): asked for all at once, they arrive together rather than one after another.
    for (int y = y0; y < y1; ++y)
    {
        const auto* at = reinterpret_cast<const char*>(out.pixels) + static_cast<long>(y) * out.pitch;
        for (int x = x0; x < x1; x += 16) _mm_prefetch(at + x * 4, _MM_HINT_T0);
        _mm_prefetch(at + (x1 - 1) * 4, _MM_HINT_T0);
    }
#endif
    for (int y = y0; y < y1; ++y)
    {
        const double su = u0 + ux * x0 + uy * y, sv = v0 + vx * x0 + vy * y;
        // The pixels of the row whose sample touches the picture: strictly within a pixel of it.
        double lo = 0, hi = x1 - x0;
        Within(su, ux, perUx, -1, pw, lo, hi);
        Within(sv, vx, perVx, -1, ph, lo, hi);
        if (lo >= hi) continue;
        const int first = std::max(0, static_cast<int>(std::floor(lo)) - 1);
        const int last = std::min(x1 - x0, static_cast<int>(std::ceil(hi)) + 1);
        auto* to = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out.pixels) +
                                               static_cast<long>(y) * out.pitch);
        int fu = static_cast<int>((su + ux * first) * 65536);
        int fv = static_cast<int>((sv + vx * first) * 65536);
        // The picture pixels a step samples, or null where the sample lies outside the picture
        // or its four pixels are all clear.
        auto at = [&](int u, int v, const uint32_t*& upper, const uint32_t*& lower)
        {
            const int xi = u >> 16, yi = v >> 16; // whole pixels below and left: floors
            if (static_cast<unsigned>(xi + 1) > static_cast<unsigned>(pw) ||
                static_cast<unsigned>(yi + 1) > static_cast<unsigned>(ph))
                return false;
            // At the picture's edges this reads its clear border.
            upper = reinterpret_cast<const uint32_t*>(from + yi * pitch) + xi;
            lower = reinterpret_cast<const uint32_t*>(from + (yi + 1) * pitch) + xi;
            uint64_t a, b;
            std::memcpy(&a, upper, 8);
            std::memcpy(&b, lower, 8);
            return ((a | b) & 0xff000000ff000000ull) != 0;
        };
        auto fraction = [](int f) { return static_cast<unsigned>(f >> 8) & 255u; };
        int k = first;
#if defined(__SSE2__)
        for (; k + 1 < last; k += 2, fu += 2 * du, fv += 2 * dv)
        {
            const uint32_t *upperA = nullptr, *lowerA = nullptr, *upperB = nullptr, *lowerB = nullptr;
            const bool a = at(fu, fv, upperA, lowerA), b = at(fu + du, fv + dv, upperB, lowerB);
            uint32_t* d = to + x0 + k;
            if (a && b)
                Blend2(upperA, lowerA, fraction(fu), fraction(fv), upperB, lowerB, fraction(fu + du),
                       fraction(fv + dv), shade, d);
            else if (a)
                d[0] = Blend(upperA, lowerA, fraction(fu), fraction(fv), shade, d[0]);
            else if (b)
                d[1] = Blend(upperB, lowerB, fraction(fu + du), fraction(fv + dv), shade, d[1]);
        }
#endif
        for (; k < last; ++k, fu += du, fv += dv)
        {
            const uint32_t *upper = nullptr, *lower = nullptr;
            if (!at(fu, fv, upper, lower)) continue;
            uint32_t& d = to[x0 + k];
            d = Blend(upper, lower, fraction(fu), fraction(fv), shade, d);
        }
    }
}

} // namespace pv
