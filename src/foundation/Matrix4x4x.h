#pragma once
// 4x4 transform builders (column vectors; a point is transformed by the rightmost factor first).
#include "platform/core/Math.h"

namespace cs {

class Matrix4x4x {
public:
    static Matrix4x4 Translate(const Vector3& position);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);
    /// Scaling about the point origin.
    static Matrix4x4 ScaleAtOrigin(const Vector3& origin, const Vector3& scale);
    /// Rotation about the point origin.
    static Matrix4x4 RotateAtOrigin(const Vector3& origin, const Quaternion& rotation);
    /// Maps the crop rectangle r onto the camera's pixel rectangle; identity for an empty crop.
    static Matrix4x4 CropMatrix(Rect r, const Rect& cameraPixelRect);
    /// Maps a layout made for a 768-wide screen onto a 320-wide one.
    static Matrix4x4 AdjustToIPhone(Vector2 adjust, Vector2 scale);
    static Matrix4x4 AdjustToIPhone(Vector2 adjust);
    static Matrix4x4 AdjustToIPhone();
};

}  // namespace cs
