#pragma once
#include "platform/core/Math.h"

namespace cs {

class Quaternionx {
public:
    /// Rotation matrix of q taken as a unit quaternion (not normalised).
    static Matrix4x4 QuaternionToMatrix4x4(const Quaternion& q);
};

}  // namespace cs
