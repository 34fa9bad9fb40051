#pragma once
#include "platform/core/Math.h"

namespace cs {

/// A smooth 3D noise source: three values in 0..1 that drift smoothly with scaled game time.
class SmoothNoise {
public:
    /// Fastest drift content may give a noise user (lattice steps per second).
    static constexpr float kMaxSpeed = 1000.0f;
    /// The noise at the current game time, drifting faster with a higher speed.
    static Vector3 Value(float speed);
    /// The noise at an explicit point of its time line (one lattice step per unit).
    static Vector3 At(double t);
};

}  // namespace cs
