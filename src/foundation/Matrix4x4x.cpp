/*
 * Builds transforms by filling in single matrices and multiplying them. The composite builders
 * depend on factor order, since the rightmost factor acts on a point first.
 */
#include "foundation/Matrix4x4x.h"

#include "foundation/Quaternionx.h"

namespace cs {

namespace {
/// Width of the iPhone screen over the iPad layout width the adjusters were made for.
constexpr float kMatrixIPhoneRatio = 320.0f / 768.0f;
}  // namespace

// Writes only the last column, so it relies on a default Matrix4x4 being the identity; Scale
// relies on the same.
Matrix4x4 Matrix4x4x::Translate(const Vector3& p) {
    Matrix4x4 m;
    m(0, 3) = p.x;
    m(1, 3) = p.y;
    m(2, 3) = p.z;
    return m;
}

Matrix4x4 Matrix4x4x::Rotate(const Quaternion& rotation) { return Quaternionx::QuaternionToMatrix4x4(rotation); }

Matrix4x4 Matrix4x4x::Scale(const Vector3& s) {
    Matrix4x4 m;
    m(0, 0) = s.x;
    m(1, 1) = s.y;
    m(2, 2) = s.z;
    return m;
}

Matrix4x4 Matrix4x4x::ScaleAtOrigin(const Vector3& origin, const Vector3& scale) {
    // Moves origin to zero, scales, then moves back. About x = 10 with scale 2, a point at 12 goes
    // to 2, 4 and finally 14.
    return Translate(origin) * Scale(scale) * Translate(-origin);
}

Matrix4x4 Matrix4x4x::RotateAtOrigin(const Vector3& origin, const Quaternion& rotation) {
    return Translate(origin) * Rotate(rotation) * Translate(-origin);
}

Matrix4x4 Matrix4x4x::CropMatrix(Rect r, const Rect& c) {
    // r is a copy, so x and y can be turned into the crop's centre here without affecting the
    // caller.
    r.x += r.width / 2;
    r.y += r.height / 2;
    if (r.width <= 0 || r.height <= 0) return Matrix4x4::identity();
    float tx = (c.width - 2 * (r.x - c.x)) / r.width;
    float ty = (c.height - 2 * (r.y - c.y)) / r.height;
    // For the left half of a 100-wide view, tx = (100 - 50) / 50 = 1 and the scale is 2, so clip x
    // from -1..0 spreads over -1..1.
    return Translate({tx, ty, 0}) * Scale({c.width / r.width, c.height / r.height, 1});
}

Matrix4x4 Matrix4x4x::AdjustToIPhone(Vector2 adjust, Vector2 scale) {
    // The translation acts first, so adjust is in units of the 768-wide layout: with scale 1, an
    // adjust of 96 moves things by 40.
    return Scale({scale.x * kMatrixIPhoneRatio, scale.y * kMatrixIPhoneRatio, 1}) * Translate({adjust.x, adjust.y, 0});
}

Matrix4x4 Matrix4x4x::AdjustToIPhone(Vector2 adjust) { return AdjustToIPhone(adjust, {1, 1}); }
Matrix4x4 Matrix4x4x::AdjustToIPhone() { return AdjustToIPhone({0, 0}); }

}  // namespace cs
