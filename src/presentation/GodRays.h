#pragma once
#include "platform/core/Component.h"

namespace cs {

/// Removes its object (light rays) at the low and middle quality levels.
class GodRays : public Behaviour {
    CS_COMPONENT(GodRays, Behaviour)
public:
    void Start() override;
};

}  // namespace cs
