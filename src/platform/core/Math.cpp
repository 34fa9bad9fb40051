/*
 * Holds the longer math routines: scalar easing and angle helpers, vector and quaternion
 * interpolation, rotation building, matrix work and simple geometry tests. Rotations are built
 * from an axis and angle or from three perpendicular axes, then turned into matrices by TRS.
 * Matrix products, inverses and transposes pass through glm by copying the raw floats across and
 * back. Degenerate input such as a zero-length axis is mostly caught early and answered with
 * identity, zero or a plain Lerp. Nothing is kept between calls except the velocity that
 * SmoothDamp callers own.
 */
#include "platform/core/Math.h"

#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_inverse.hpp>

namespace cs {

// Returning target once it is within maxDelta prevents overshoot: 0 towards 10 by 3 gives 3, and 8
// towards 10 by 3 gives 10. A negative maxDelta moves away from target.
float Mathf::MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + Sign(target - cur) * maxDelta;
}

// Wraps t into 0..2*length, then folds the upper half back down: with length 3, t = 4 gives 3 - |4
// - 3| = 2.
float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// Shortest signed turn, at most 180 either way. From 350 to 10 the difference -340 wraps to 20;
// from 10 to 350 it is 340, which becomes -20.
float Mathf::DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// The result is not wrapped: going from 350 to 10 with t = 1 gives 370.
float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic 3t^2 - 2t^3 has zero slope at 0 and 1, so motion starts and stops gently; t = 0.25
    // becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Follows target like a critically damped spring. The caller must keep velocity between calls,
// since it carries the motion from one step to the next.
float Mathf::SmoothDamp(float cur, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
    // The lower bound keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Rational approximation of exp(-x), the decay over this step; it stays between 0 and 1 for x
    // >= 0.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = cur - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance to cover limits the speed. The spring then aims at a nearer, shifted
    // target, which is why the real one was saved in original.
    change = Clamp(change, -maxChange, maxChange);
    target = cur - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // The two comparisons agree when out has reached or passed the real target from the side cur
    // was on, so the result is pinned there.
    if ((original - cur > 0.0f) == (out > original)) {
        out = original;
        velocity = (out - original) / deltaTime;
    }
    return out;
}

// The tolerance grows with the larger magnitude, about 0.001 for values near 1000. The Epsilon
// term keeps it above zero, so that 0 compared with 0 passes the strict less-than.
bool Mathf::Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// Direction and length are blended separately: the direction turns along the arc while the length
// changes linearly from ma to mb.
Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    float ma = a.magnitude(), mb = b.magnitude();
    if (ma < 1e-6f || mb < 1e-6f) return Lerp(a, b, t);
    Vector3 na = a / ma, nb = b / mb;
    float dot = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(dot) * t;
    // Removing the part of nb along na leaves the perpendicular direction to turn towards. It
    // vanishes for parallel or opposite inputs, which define no plane of rotation, hence the Lerp
    // below.
    Vector3 rel = (nb - na * dot).normalized();
    if (rel.sqrMagnitude() < 1e-12f) return Lerp(a, b, t);
    Vector3 dir = na * std::cos(theta) + rel * std::sin(theta);
    return dir * Mathf::LerpUnclamped(ma, mb, t);
}

Vector3 Vector3::MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta) {
    Vector3 d = target - cur;
    float dist = d.magnitude();
    // The zero-distance test matters when maxDelta is negative, where the first test fails and the
    // division below would be by zero.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return cur + d / dist * maxDelta;
}

// Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) on (2, 0, 0)
// gives 6 / 4 * 2 = 3 along x.
Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    float sq = Dot(onNormal, onNormal);
    if (sq < Mathf::Epsilon) return zero();
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly beyond 1, where acos returns NaN, so it is clamped.
    // The angle is unsigned, 0 to 180.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

Vector3 Vector3::SmoothDamp(const Vector3& cur, const Vector3& target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
    Vector3 out;
    // Each axis is damped on its own, so maxSpeed bounds the axes one by one rather than the
    // length of the velocity.
    for (int i = 0; i < 3; ++i) out[i] = Mathf::SmoothDamp(cur[i], target[i], velocity[i], smoothTime, deltaTime, maxSpeed);
    return out;
}

// A quaternion stores the half angle: 90 degrees about up gives roughly (0, 0.707, 0, 0.707). An
// axis too short to normalize gives identity.
Quaternion Quaternion::AngleAxis(float deg, const Vector3& axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    float h = deg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) * AngleAxis(zDeg, Vector3::forward());
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360, which this brings back to 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

// Reads the angles off the rotated axes, undoing the y * x * z product of Euler. Since asin yields
// only -90..90 for x, other inputs return as an equivalent triple: Euler(100, 0, 0) comes back as
// about (80, 180, 180).
Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    Vector3 f = q * Vector3::forward();
    Vector3 r = q * Vector3::right();
    Vector3 u = q * Vector3::up();
    float ex = std::asin(Mathf::Clamp(-f.y, -1.0f, 1.0f));
    float ey, ez;
    // Near x = 90 or -90 the components used by these atan2 calls all shrink to zero, so y and z
    // can no longer be told apart.
    if (std::cos(ex) > 1e-4f) {
        ey = std::atan2(f.x, f.z);
        ez = std::atan2(r.y, u.y);
    } else {  // looking straight up or down: fold z into y
        ez = 0.0f;
        ey = std::atan2(-r.z, r.x);
    }
    return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

// Takes perpendicular unit axes as matrix columns. Each branch first computes a component that is
// large, so s, four times that component, is never a near-zero divisor.
static Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    // Up cross forward gives right in this coordinate system; swapping the operands would mirror
    // the basis.
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r.sqrMagnitude() == 0.0f) {  // up parallel to forward: pick any perpendicular
        r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::right(), f).normalized();
    }
    // Recomputed so that the axes are exactly perpendicular; the up argument is only a hint.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return identity();
    // For opposite vectors the cross product and 1 + d both vanish, so a half turn about some
    // perpendicular axis is used instead.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // (cross, 1 + dot) is the half-angle quaternion before scaling: right to up gives (0, 0, 1,
    // 1), which normalizes to 90 degrees about z.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b0, float t) {
    t = Mathf::Clamp01(t);
    Quaternion b = b0;
    float cosom = Dot(a, b);
    // q and -q are the same rotation; flipping b makes the blend take the shorter arc.
    if (cosom < 0.0f) { cosom = -cosom; b = {-b.x, -b.y, -b.z, -b.w}; }
    float s0, s1;
    if (t == 0.0f || t == 1.0f) {  // what the sines below give at the ends, without them
        s0 = 1.0f - t;
        s1 = t;
    } else if (1.0f - cosom > 1e-6f) {
        float om = std::acos(cosom), sinom = std::sin(om);
        s0 = std::sin((1.0f - t) * om) / sinom;
        s1 = std::sin(t * om) / sinom;
    } else {
        s0 = 1.0f - t;
        s1 = t;
    }
    return Quaternion{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w}.normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b0, float t) {
    t = Mathf::Clamp01(t);
    Quaternion b = Dot(a, b0) < 0.0f ? Quaternion{-b0.x, -b0.y, -b0.z, -b0.w} : b0;
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
    // The cutoff makes angles below about 0.16 degrees read as 0, and RotateTowards then returns
    // its target outright.
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

static glm::mat4 ToGlm(const Matrix4x4& a) {
    glm::mat4 g;
    // The plain copy works because both types store 16 floats column by column.
    std::memcpy(&g[0][0], &a.m[0][0], sizeof(a.m));
    return g;
}

static Matrix4x4 FromGlm(const glm::mat4& g) {
    Matrix4x4 a;
    std::memcpy(&a.m[0][0], &g[0][0], sizeof(a.m));
    return a;
}

// Compares bits, so 0.0 and -0.0 count as different, unlike the == of the vector types.
bool Matrix4x4::operator==(const Matrix4x4& o) const { return std::memcmp(m, o.m, sizeof(m)) == 0; }

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const { return FromGlm(ToGlm(*this) * ToGlm(o)); }

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    Vector4 r;
    for (int row = 0; row < 4; ++row)
        r[row] = m[0][row] * v.x + m[1][row] * v.y + m[2][row] * v.z + m[3][row] * v.w;
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector4 r = *this * Vector4(p, 1.0f);
    // A zero w, a point with no finite projection, is left undivided.
    float w = r.w != 0.0f ? r.w : 1.0f;
    return {r.x / w, r.y / w, r.z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    Vector4 r = *this * Vector4(p, 1.0f);
    return {r.x, r.y, r.z};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    Vector4 r = *this * Vector4(v, 0.0f);
    return {r.x, r.y, r.z};
}

// Needs an invertible matrix; a TRS with a zero scale axis is not.
Matrix4x4 Matrix4x4::inverse() const { return FromGlm(glm::inverse(ToGlm(*this))); }
Matrix4x4 Matrix4x4::transpose() const { return FromGlm(glm::transpose(ToGlm(*this))); }

Matrix4x4 Matrix4x4::zero() {
    Matrix4x4 z;
    std::memset(z.m, 0, sizeof(z.m));
    return z;
}

// The columns are the rotated axes times their scale, so a point is scaled, then rotated, then
// moved.
Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    Quaternion q = rot.normalized();
    Vector3 r = q * Vector3::right(), u = q * Vector3::up(), f = q * Vector3::forward();
    Matrix4x4 out;
    out.SetColumn(0, Vector4(r * scale.x, 0));
    out.SetColumn(1, Vector4(u * scale.y, 0));
    out.SetColumn(2, Vector4(f * scale.z, 0));
    out.SetColumn(3, Vector4(pos, 1));
    return out;
}

// fovDeg is the vertical angle, as aspect divides only x. Clip w equals camera z: with near 1 and
// far 3, z = 1 gives (2 - 3) / 1 = -1 and z = 3 gives (6 - 3) / 3 = 1.
Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
    Matrix4x4 p = zero();
    float f = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
    p(0, 0) = f / aspect;
    p(1, 1) = f;
    p(2, 2) = (zFar + zNear) / (zFar - zNear);
    p(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    p(3, 2) = 1.0f;
    return p;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    // Starts as identity, so the last row keeps w at 1 and no perspective divide takes effect.
    Matrix4x4 p;
    p(0, 0) = 2.0f / (right - left);
    p(1, 1) = 2.0f / (top - bottom);
    p(2, 2) = 2.0f / (zFar - zNear);
    p(0, 3) = -(right + left) / (right - left);
    p(1, 3) = -(top + bottom) / (top - bottom);
    p(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return p;
}

Color Color::Lerp(const Color& x, const Color& y, float t) {
    t = Mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Color32 Color32::From(const Color& c) {
    // Clamping first stops out-of-range channels from wrapping in 8 bits; 0.5 becomes 127.5 and
    // rounds to 128.
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

bool Bounds::Contains(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& b) const {
    Vector3 a0 = min(), a1 = max(), b0 = b.min(), b1 = b.max();
    // Boxes overlap when their ranges overlap on all three axes; touching faces count.
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

// Solves Dot(normal, origin + direction * enter) + distance = 0. From (0, 5, 0) straight down onto
// y = 0, enter is -5 / -1 = 5. A plane behind still writes its negative enter, and an origin lying
// on the plane returns false.
bool Plane::Raycast(const Ray& ray, float& enter) const {
    float vdot = Vector3::Dot(ray.direction, normal);
    float ndot = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(vdot) < 1e-9f) { enter = 0.0f; return false; }
    enter = ndot / vdot;
    return enter > 0.0f;
}

}  // namespace cs
