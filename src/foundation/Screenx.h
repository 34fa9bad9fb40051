#pragma once
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace cs {

class Screenx {
public:
    /// The reference screen size (landscape) the layout was made for.
    static constexpr int baseWidth = 480;
    static constexpr int baseHeight = 320;
    /// Bottom-left origin to top-left origin.
    static Vector2 TouchToScreenCords(Vector2 pos);
    /// The top object's renderer to enabled, then every descendant's whose state differs.
    static void SetVisibility(Transform* trans, bool enabled);
};

}  // namespace cs
