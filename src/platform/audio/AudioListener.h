#pragma once
// The ears of the scene, usually on the main camera: sources are heard from its pose.
#include "platform/content/Register.h"
#include "platform/core/Component.h"

namespace cs {

class AudioListener : public Behaviour {
    CS_COMPONENT(AudioListener, Behaviour)
public:
    /// Master volume of everything heard, 0..1.
    static inline float volume = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace cs
