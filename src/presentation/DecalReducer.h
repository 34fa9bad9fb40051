#pragma once
#include "platform/core/Component.h"

namespace cs {

/// Removes its object (a decal) at the low quality levels.
class DecalReducer : public Behaviour {
    CS_COMPONENT(DecalReducer, Behaviour)
public:
    void Start() override;
};

}  // namespace cs
