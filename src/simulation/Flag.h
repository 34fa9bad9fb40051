#pragma once
#include "foundation/Script.h"

namespace cs {

/// A court flag: at the two lowest quality levels it draws unlit.
class Flag : public Script {
    CS_COMPONENT(Flag, Script)
public:
    void Start() override;
};

}  // namespace cs
