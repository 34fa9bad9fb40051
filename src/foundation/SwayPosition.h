#pragma once
#include "platform/core/Component.h"

namespace cs {

/// Sways its object's local position about its parent's origin within the ranges.
class SwayPosition : public Behaviour {
    CS_COMPONENT(SwayPosition, Behaviour)
public:
    static void Describe(Fields<SwayPosition>& f);
    float xRange = 0.3f;
    float yRange = 0.0f;
    float zRange = 0.0f;
    float speed = 1.0f;

    void Update() override;
};

}  // namespace cs
