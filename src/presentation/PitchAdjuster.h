#pragma once
#include "platform/core/Component.h"

namespace cs {

/// Keeps its object's playing audio source at the time scale's pitch, so sound follows slow motion.
class PitchAdjuster : public Behaviour {
    CS_COMPONENT(PitchAdjuster, Behaviour)
public:
    void LateUpdate() override;
};

}  // namespace cs
