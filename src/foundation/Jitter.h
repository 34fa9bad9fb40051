#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

/// Swings its object about axis (in the parent's frame) between -maxAngle and maxAngle.
class Jitter : public Behaviour {
    CS_COMPONENT(Jitter, Behaviour)
public:
    static void Describe(Fields<Jitter>& f);
    float speed = 10.0f;
    float maxAngle = 5.0f;
    Vector3 axis{0, 0, 1};
    Quaternion startRotation;

    void Start() override;
    void Update() override;
};

}  // namespace cs
