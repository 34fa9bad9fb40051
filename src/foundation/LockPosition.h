#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

/// Puts its object back at the world position it had when enabled, after every frame.
class LockPosition : public Behaviour {
    CS_COMPONENT(LockPosition, Behaviour)
public:
    static void Describe(Fields<LockPosition>&) {}
    Vector3 startPosition;

    void OnEnable() override;
    void LateUpdate() override;
};

}  // namespace cs
