#pragma once
#include "platform/core/Component.h"

namespace cs {

/// Destroys its object once it has no children left.
class AutoDestroyNoChildren : public Behaviour {
    CS_COMPONENT(AutoDestroyNoChildren, Behaviour)
public:
    void Update() override;
};

}  // namespace cs
