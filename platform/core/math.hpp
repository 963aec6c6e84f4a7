// Vectors, rotations and colours in the engine's conventions: a left-handed space (x right, y up,
// z forward), angles in degrees, Euler angles applied z first, then x, then y (q = qy * qx * qz).
#pragma once

#include <cmath>
#include <optional>

namespace engine {

constexpr float kDeg2Rad = 3.14159265358979323846f / 180.0f;
constexpr float kRad2Deg = 180.0f / 3.14159265358979323846f;

struct Vec2 {
    float x = 0, y = 0;
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Two vectors are equal when the squared length of their difference is below 1e-10.
    bool operator==(Vec2 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3 Scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    bool operator==(Vec3 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
    static Vec3 Zero() { return {0, 0, 0}; }
    static Vec3 One() { return {1, 1, 1}; }
};

inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat Identity() { return {0, 0, 0, 1}; }
    // Inline with the products below: a frame turns many objects, and a call per turn costs more
    // than the turn itself.
    static Quat AngleAxis(float degrees, Vec3 axis)
    {
        float length = axis.Magnitude();
        if (length == 0)
            return Identity();
        Vec3 n = axis / length;
        float half = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }
    // Composes z, then x, then y: q = qy * qx * qz.
    static Quat Euler(Vec3 degrees)
    {
        return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) * AngleAxis(degrees.z, {0, 0, 1});
    }
    // Each angle of the result lies in [0, 360).
    Vec3 EulerAngles() const;

    Quat operator*(Quat o) const
    {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(Vec3 v) const
    {
        Vec3 u{x, y, z};
        Vec3 t = Cross(u, v) * 2.0f;
        return v + t * w + Cross(u, t);
    }
    Quat Inverse() const { return {-x, -y, -z, w}; }
};

struct Color {
    // Colours are four unclamped floats; an 8-bit colour converts by /255.
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// A half-line: `direction` has unit length when the ray comes from a camera.
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A 4x4 matrix acting on column vectors (p' = M * p), stored row by row: `m[row * 4 + column]`.
// Projections map the view space of a camera (looking along +z, left-handed like the world) to
// clip space, whose x, y and z run from -1 to 1 after the divide by w; the near plane maps to -1.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float operator()(int row, int column) const { return m[row * 4 + column]; }
    float& operator()(int row, int column) { return m[row * 4 + column]; }

    static Mat4 Identity() { return {}; }
    static Mat4 Translate(Vec3 offset);
    static Mat4 Scale(Vec3 scale);
    static Mat4 Rotate(Quat rotation);
    // Scale first, then rotation, then translation: what a transform does to a local point.
    static Mat4 TRS(Vec3 translation, Quat rotation, Vec3 scale);
    // `fieldOfView` is the vertical angle in degrees; `aspect` is width over height.
    static Mat4 Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);

    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    Mat4 Transposed() const;
    // The inverse; a singular matrix gives none.
    std::optional<Mat4> Inverse() const;

    // A point with the divide by w (projections included).
    Vec3 MultiplyPoint(Vec3 p) const;
    // A point through the affine part only (no divide): cheaper for transforms.
    Vec3 MultiplyPoint3x4(Vec3 p) const;
    // A direction: the upper 3x3 part only.
    Vec3 MultiplyVector(Vec3 v) const;
};

} // namespace engine
