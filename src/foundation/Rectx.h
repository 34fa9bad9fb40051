#pragma once
// Points of a rectangle (x, y, width, height) as 3D points with z = 0.
#include "platform/core/Math.h"

namespace cs {

class Rectx {
public:
    static Vector3 GetCenter(const Rect& rect);
    static Vector3 GetCenterRight(const Rect& rect);
    /// (x + width / 2, y - height): the three edge points keep their historic mixed conventions.
    static Vector3 GetUpperCenter(const Rect& rect);
    /// (x, y + height).
    static Vector3 GetUpperLeft(const Rect& rect);
    /// (x + width / 2, y + height).
    static Vector3 GetLowerCenter(const Rect& rect);
    /// Every field times 320 / 768.
    static Rect AdjustToIPhone(const Rect& rect);
};

}  // namespace cs
