#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

/// Pulses its object's local scale between 1 and maxScale times its start, in real time.
class Pulse : public Behaviour {
    CS_COMPONENT(Pulse, Behaviour)
public:
    static void Describe(Fields<Pulse>& f);
    float length = 2.0f;
    float maxScale = 1.2f;
    bool scaleX = true;
    bool scaleY = true;
    bool scaleZ = false;
    Vector3 startScale;
    float timer = 0.0f;
    float dir = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace cs
