// Math.h: the small value types of the engine (vectors, colours, rectangles) and easing curves.
// Look next: Tween.h uses the curves, GameObject.h the vectors.
#pragma once

#include <cmath>

namespace pv
{

struct Vector2
{
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3
{
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
};

struct Color
{
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color Rgb8(int r, int g, int b, float a = 1)
    {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
};

struct Rect
{
    float x = 0, y = 0, w = 0, h = 0; // x, y: lower-left corner
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

inline constexpr float kPi = 3.14159265358979323846f;

inline constexpr float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Easing curves map progress 0..1 to eased progress.
enum class Ease
{
    Linear,
    EaseOutBack,
    EaseInBack,
    SmoothStep,
    SmootherStep,
    EaseOutQuad,
    EaseInQuad,
    EaseInOutQuad,
    EaseOutCubic,
    EaseInOutSine,
    EaseOutElastic,
    EaseOutBounce,
};

// The eased value of progress t (clamped to 0..1); the linear one, the commonest, inline.
float EvaluateCurve(Ease ease, float t);
inline float Evaluate(Ease ease, float t)
{
    return ease == Ease::Linear ? Clamp01(t) : EvaluateCurve(ease, t);
}

// A point on the uniform Catmull-Rom spline through points[0..count-1] at progress t in 0..1,
// the ends padded by reflecting their neighbours so the path starts and ends at the end points.
Vector3 CatmullRom(const Vector3* points, int count, float t);

} // namespace pv
