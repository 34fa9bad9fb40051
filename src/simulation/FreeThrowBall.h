#pragma once
#include "foundation/Script.h"

namespace cs {

/// A marker on a ball; it holds nothing and does nothing.
class FreeThrowBall : public Script {
    CS_COMPONENT(FreeThrowBall, Script)
};

}  // namespace cs
