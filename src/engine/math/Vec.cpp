/*
 * Computes sines and cosines in degrees and the matrix arithmetic of Affine2D. Quarter turns are
 * looked up in tables, so their results carry no rounding error, and Compose passes that exactness
 * on to turned and mirrored nodes.
 */
#include "engine/math/Vec.h"

namespace eng {
namespace {
constexpr double kPi = 3.14159265358979323846;

// Quarter turns (0..3) when the angle is a whole multiple of 90 degrees, else -1.
int QuarterTurns(float degrees) {
    double q = degrees / 90.0;
    double r = std::round(q);
    if (std::fabs(q - r) > 1e-9) return -1;
    // C++ keeps the sign in %, so -90 gives -1 and is lifted to 3; 450 gives 5 % 4 = 1.
    long turns = static_cast<long>(r) % 4;
    return static_cast<int>(turns < 0 ? turns + 4 : turns);
}
}  // namespace

float SinDeg(float degrees) {
    if (degrees == 0) return 0;
    static constexpr float kQuarterSin[] = {0, 1, 0, -1};
    int q = QuarterTurns(degrees);
    if (q >= 0) return kQuarterSin[q];
    return static_cast<float>(std::sin(degrees * kPi / 180.0));
}

float CosDeg(float degrees) {
    if (degrees == 0) return 1;
    static constexpr float kQuarterCos[] = {1, 0, -1, 0};
    int q = QuarterTurns(degrees);
    if (q >= 0) return kQuarterCos[q];
    return static_cast<float>(std::cos(degrees * kPi / 180.0));
}

Affine2D Affine2D::Inverse() const {
    float det = Determinant();
    if (det == 0) return {};
    Affine2D inv;
    inv.a = d / det;
    inv.b = -b / det;
    inv.c = -c / det;
    inv.d = a / det;
    // The inverse offset must cancel the original one, so it is the inverted linear part applied
    // to (tx, ty), negated.
    inv.tx = -(inv.a * tx + inv.c * ty);
    inv.ty = -(inv.b * tx + inv.d * ty);
    return inv;
}

Affine2D Affine2D::operator*(const Affine2D& r) const {
    Affine2D m;
    m.a = a * r.a + c * r.b;
    m.b = b * r.a + d * r.b;
    m.c = a * r.c + c * r.d;
    m.d = b * r.c + d * r.d;
    m.tx = a * r.tx + c * r.ty + tx;
    m.ty = b * r.tx + d * r.ty + ty;
    return m;
}

Affine2D Affine2D::Compose(Vec2 position, float rotationZ, float rotationY, Vec2 scale) {
    // Seen along z, a turn about the vertical axis squeezes x by cos(angle); 180 degrees mirrors it.
    float mirror = CosDeg(rotationY);
    float cz = CosDeg(rotationZ), sz = SinDeg(rotationZ);
    Affine2D m;
    // mirror scales a and c, the two terms of x', so at 180 degrees x flips and y is untouched.
    m.a = mirror * cz * scale.x;
    m.b = sz * scale.x;
    m.c = -mirror * sz * scale.y;
    m.d = cz * scale.y;
    m.tx = position.x;
    m.ty = position.y;
    return m;
}

}  // namespace eng
