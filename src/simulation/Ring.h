#pragma once
#include "foundation/Script.h"

namespace cs {

/// A ring prop that removes itself when scored.
class Ring : public Script {
    CS_COMPONENT(Ring, Script)
public:
    void Score();
};

}  // namespace cs
