#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

/// Sways its object's yaw by up to maxAngle about the rotation it had when enabled.
class SwayRotation : public Behaviour {
    CS_COMPONENT(SwayRotation, Behaviour)
public:
    static void Describe(Fields<SwayRotation>& f);
    float speed = 1.0f;
    float maxAngle = 10.0f;
    Vector3 eulerAngles;

    void OnEnable() override;
    void Update() override;
};

}  // namespace cs
