#pragma once
#include "foundation/Script.h"

namespace cs {

/// A marker on a ball; it holds nothing and does nothing.
class BallGlow : public Script {
    CS_COMPONENT(BallGlow, Script)
};

}  // namespace cs
