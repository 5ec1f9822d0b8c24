#pragma once
// Value types shared by every layer: vectors, quaternions, colours, rectangles, and the rounding and
// blending rules the whole program agrees on.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <cmath>

namespace platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// Colours count as equal when the sum of squared channel differences is below 1e-10.
bool SameColor(const Color& a, const Color& b);
Color BlendColor(const Color& a, const Color& b, float t);  // t clamped to [0, 1]

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Round to nearest, halves to even.
inline float Round(float v) { return std::nearbyint(v); }
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

inline float Clamp01(float t) { return t < 0 ? 0.0f : (t > 1 ? 1.0f : t); }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Clamp01(t); }
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Clamp01(t); }

// Euler angles in degrees, applied about Z, then X, then Y, all about the fixed world axes:
// q = Ry(y) * Rx(x) * Rz(z).
Quaternion EulerToQuaternion(Vector3 degrees);
Vector3 QuaternionToEuler(const Quaternion& q);  // degrees in [0, 360)
// Rotation whose forward (+Z) points along `forward`, with `up` as the up direction.
Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0});

inline Vector3 Forward(const Quaternion& q) { return q * Vector3(0, 0, 1); }
inline Vector3 Up(const Quaternion& q) { return q * Vector3(0, 1, 0); }
inline Vector3 Right(const Quaternion& q) { return q * Vector3(1, 0, 0); }

}  // namespace platform
