/*
 * Expands a quaternion into the nine rotation terms of a matrix.
 */
#include "foundation/Quaternionx.h"

namespace cs {

Matrix4x4 Quaternionx::QuaternionToMatrix4x4(const Quaternion& q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    // The fourth row and column are not written here, so they keep what a default Matrix4x4 holds.
    Matrix4x4 m;
    m(0, 0) = 1 - 2 * (y * y + z * z);
    m(1, 0) = 2 * (x * y + z * w);
    m(2, 0) = 2 * (x * z - y * w);
    m(0, 1) = 2 * (x * y - z * w);
    m(1, 1) = 1 - 2 * (x * x + z * z);
    m(2, 1) = 2 * (y * z + x * w);
    m(0, 2) = 2 * (x * z + y * w);
    m(1, 2) = 2 * (y * z - x * w);
    m(2, 2) = 1 - 2 * (x * x + y * y);
    return m;
}

}  // namespace cs
