#pragma once
#include "platform/core/Math.h"

namespace cs {

/// The resting pose of one backboard fragment, local to the glass.
struct GlassPiece {
    Vector3 position;
    Quaternion rotation;
};

}  // namespace cs
