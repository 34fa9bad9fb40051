#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

/// Rocks its object about the enabled local axes within maxAngle of its start.
class Rotator : public Behaviour {
    CS_COMPONENT(Rotator, Behaviour)
public:
    static void Describe(Fields<Rotator>& f);
    float maxAngle = 1.0f;
    float speed = 1.0f;
    bool rotateXAxis = false;
    bool rotateYAxis = false;
    bool rotateZAxis = true;
    Vector3 startRot;

    void Awake() override;
    void Update() override;
};

}  // namespace cs
