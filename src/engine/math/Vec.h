// Small value types shared by the scene, tweens and physics: 2D/3D vectors, an RGBA colour and the 2D
// affine transform that places a node on screen. Angles are in degrees; multiples of 90 degrees give exact
// sines and cosines so that turned or mirrored boards land on whole coordinates.
#pragma once

#include <cmath>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    Vec2 XY() const { return {x, y}; }
};

// Exactly b at t == 1, so finished tweens land on their targets.
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return t == 1 ? b : a + (b - a) * t;
}
inline float Lerp(float a, float b, float t) {
    return t == 1 ? b : a + (b - a) * t;
}

struct ColorF {
    float r = 1, g = 1, b = 1, a = 1;

    friend ColorF operator*(ColorF p, ColorF q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
    friend bool operator==(ColorF p, ColorF q) = default;
};

// Sine and cosine of an angle in degrees, exact at multiples of 90.
float SinDeg(float degrees);
float CosDeg(float degrees);

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies the linear part only (directions, sizes).
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float Determinant() const { return a * d - b * c; }
    // The inverse; the identity for a degenerate (zero-scale) transform.
    Affine2D Inverse() const;
    // this * rhs: rhs applied first.
    Affine2D operator*(const Affine2D& rhs) const;

    // Translate(position) * mirror by cos(turnY) * Rotate(rotZ) * Scale(scale).
    static Affine2D Compose(Vec2 position, float rotationZ, float rotationY, Vec2 scale);
};

}  // namespace eng
