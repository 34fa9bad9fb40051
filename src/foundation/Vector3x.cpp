/*
 * Applies the scalar easing curves of Mathfx to vectors by running each axis on its own through
 * PerComponent, with the same t for all three. The remaining helpers build a new vector and leave
 * their arguments unchanged.
 */
#include "foundation/Vector3x.h"

#include "foundation/Mathfx.h"

namespace cs {

namespace {
// The curve is a template argument, so each easing method below is one instantiation and a new
// curve needs only a matching float(float, float, float) function.
template <float (*F)(float, float, float)>
Vector3 PerComponent(const Vector3& a, const Vector3& b, float t) {
    return {F(a.x, b.x, t), F(a.y, b.y, t), F(a.z, b.z, t)};
}
}  // namespace

Vector3 Vector3x::Hermite(const Vector3& s, const Vector3& e, float v) { return PerComponent<&Mathfx::Hermite>(s, e, v); }
Vector3 Vector3x::Sinerp(const Vector3& s, const Vector3& e, float v) { return PerComponent<&Mathfx::Sinerp>(s, e, v); }
Vector3 Vector3x::Coserp(const Vector3& s, const Vector3& e, float v) { return PerComponent<&Mathfx::Coserp>(s, e, v); }
Vector3 Vector3x::Berp(const Vector3& s, const Vector3& e, float v) { return PerComponent<&Mathfx::Berp>(s, e, v); }
Vector3 Vector3x::Bounce(const Vector3& s, const Vector3& e, float v) { return PerComponent<&Mathfx::Bounce>(s, e, v); }
Vector3 Vector3x::PingPong(const Vector3& a, const Vector3& b, float t) { return PerComponent<&Mathfx::PingPong>(a, b, t); }

Vector3 Vector3x::Inverse(const Vector3& a) { return {1.0f / a.x, 1.0f / a.y, 1.0f / a.z}; }
Vector3 Vector3x::Multiply(const Vector3& a, const Vector3& b) { return Vector3::Scale(a, b); }
Vector3 Vector3x::SetX(const Vector3& vec, float x) { return {x, vec.y, vec.z}; }
Vector3 Vector3x::NoY(const Vector3& vec) { return {vec.x, 0.0f, vec.z}; }
// Both points are flattened to y = 0 first: (0, 5, 0) and (3, 9, 4) are 5 apart, whatever their
// heights.
float Vector3x::DistanceNoY(const Vector3& a, const Vector3& b) { return Vector3::Distance(NoY(a), NoY(b)); }

}  // namespace cs
