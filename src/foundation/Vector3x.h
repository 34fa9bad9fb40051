#pragma once
// Per-component easing and small helpers for 3D vectors.
#include "platform/core/Math.h"

namespace cs {

class Vector3x {
public:
    static constexpr Vector3 Tiny{0.001f, 0.001f, 0.001f};
    /// The value that means "no target".
    static constexpr Vector3 Infinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};

    static Vector3 Hermite(const Vector3& start, const Vector3& end, float value);
    static Vector3 Sinerp(const Vector3& start, const Vector3& end, float value);
    static Vector3 Coserp(const Vector3& start, const Vector3& end, float value);
    static Vector3 Berp(const Vector3& start, const Vector3& end, float value);
    static Vector3 Bounce(const Vector3& start, const Vector3& end, float value);
    static Vector3 PingPong(const Vector3& vec1, const Vector3& vec2, float time);
    /// (1/x, 1/y, 1/z); a zero component gives an infinite one.
    static Vector3 Inverse(const Vector3& a);
    static Vector3 Multiply(const Vector3& a, const Vector3& b);
    static Vector3 SetX(const Vector3& vec, float x);
    static Vector3 NoY(const Vector3& vec);
    /// Distance with the height ignored.
    static float DistanceNoY(const Vector3& vec1, const Vector3& vec2);
};

}  // namespace cs
