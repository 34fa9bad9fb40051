#pragma once
#include <array>

#include "platform/core/Math.h"

namespace cs {

/// One square decal lying on a surface: its four world corners, made at construction.
class Decal {
public:
    /// The square of half-size radius at position, facing along normal.
    Decal(const Vector3& position, const Vector3& normal, float radius);
    std::array<Vector3, 4> corners;
};

}  // namespace cs
