// Math.cpp: easing curves and the Catmull-Rom path.
#include "platform/Math.h"

namespace pv
{

float EvaluateCurve(Ease ease, float t)
{
    // Only the input is clamped: the back and elastic curves may still return values outside 0..1.
    t = Clamp01(t);
    switch (ease)
    {
        case Ease::Linear: return t;
        case Ease::EaseOutBack:
        {
            // The cubic passes 1 and settles back: t = 0.5 gives u = -0.5 and about 1.088.
            // EaseInBack is its mirror image and dips to about -0.088.
            const float c1 = 1.70158f, c3 = c1 + 1;
            const float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::EaseInBack:
        {
            const float c1 = 1.70158f, c3 = c1 + 1;
            return c3 * t * t * t - c1 * t * t;
        }
        case Ease::SmoothStep: return t * t * (3 - 2 * t);
        case Ease::SmootherStep: return t * t * t * (t * (t * 6 - 15) + 10);
        case Ease::EaseOutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::EaseInQuad: return t * t;
        case Ease::EaseInOutQuad: return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
        case Ease::EaseOutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::EaseInOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::EaseOutElastic:
        {
            // The formula ends near 1.0005 at t = 1, so both ends are returned exactly.
            if (t == 0 || t == 1) return t;
            const float c4 = (2 * kPi) / 3;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        }
        case Ease::EaseOutBounce:
        {
            // Four parabolas of equal steepness; shifting t puts its zero at the low point of a
            // bounce, and the added constant is the height of that low point.
            const float n1 = 7.5625f, d1 = 2.75f;
            if (t < 1 / d1) return n1 * t * t;
            if (t < 2 / d1) { t -= 1.5f / d1; return n1 * t * t + 0.75f; }
            if (t < 2.5f / d1) { t -= 2.25f / d1; return n1 * t * t + 0.9375f; }
            t -= 2.625f / d1;
            return n1 * t * t + 0.984375f;
        }
    }
    return t;
}

Vector3 CatmullRom(const Vector3* points, int count, float t)
{
    if (count <= 0) return {};
    if (count == 1) return points[0];
    t = Clamp01(t);
    const int segments = count - 1;
    float scaled = t * segments;
    int seg = static_cast<int>(scaled);
    // With 5 points, t = 0.6 gives 2.4: segment 2, u = 0.4. t = 1 gives 4, pulled back to segment
    // 3 with u = 1, its far end.
    if (seg >= segments) seg = segments - 1;
    const float u = scaled - seg;
    auto at = [&](int k) -> Vector3 {
        // Reflection reads a second point, which the early returns on count guarantee.
        if (k < 0) return points[0] + (points[0] - points[1]);
        if (k >= count) return points[count - 1] + (points[count - 1] - points[count - 2]);
        return points[k];
    };
    const Vector3 p0 = at(seg - 1), p1 = at(seg), p2 = at(seg + 1), p3 = at(seg + 2);
    const float u2 = u * u, u3 = u2 * u;
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * 0.5f;
}

} // namespace pv
