#pragma once
#include "platform/core/Component.h"

namespace cs {

/// Halves the emission of the particle system on its object, once, at the low quality levels.
class ParticleSystemReducer : public Behaviour {
    CS_COMPONENT(ParticleSystemReducer, Behaviour)
public:
    void Start() override;
};

}  // namespace cs
