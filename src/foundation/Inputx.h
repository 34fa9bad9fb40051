#pragma once
// The one place the game reads touch or pointer input for menus, tweens and touch controls.
// The pointer path reads the pointer and its button "Fire1"; the touch path reads single touches.
#include "foundation/BuildPlatform.h"
#include "platform/core/Math.h"

namespace cs {

class Inputx {
public:
    /// Which path is read; this build takes the pointer path.
    static inline bool touchPath = kBuildUsesTouchPath;

    /// A press is held.
    static bool InputDown();
    /// The press began this frame.
    static bool InputDownStart(int index);
    /// The press ended this frame (touch path: the touch is gone, ended or cancelled).
    static bool InputUp(int index);
    static int InputDownCount();
    static int InputCount();
    /// Pixels from the lower left, z = 0.
    static Vector3 InputPosition(int index);
    /// A current press lies outside rect.
    static bool InputDownNotInRect(const Rect& rect);
};

}  // namespace cs
