#pragma once
#include "platform/core/Component.h"

namespace cs {

/// At creation puts its object at a height of 0.01, keeping x and z.
class AutoZeroYPosition : public Behaviour {
    CS_COMPONENT(AutoZeroYPosition, Behaviour)
public:
    void Awake() override;
};

}  // namespace cs
