#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace cs {

/// Keeps its object at the offset from parentTransform that it had when enabled (position only).
class OffsetFromTransform : public Behaviour {
    CS_COMPONENT(OffsetFromTransform, Behaviour)
public:
    static void Describe(Fields<OffsetFromTransform>& f);
    Ref<Transform> parentTransform;
    Vector3 offsetPos;
    /// Carried content fields that nothing reads.
    Ref<Transform> lookAtTarget;
    Vector3 offset{1, 0.4f, -4};

    void OnEnable() override;
    void LateUpdate() override;
};

}  // namespace cs
