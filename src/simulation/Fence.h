#pragma once
#include "foundation/Script.h"

namespace cs {

/// A court fence marker: it removes itself when it starts.
class Fence : public Script {
    CS_COMPONENT(Fence, Script)
public:
    void Start() override;
};

}  // namespace cs
