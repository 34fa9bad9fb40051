#pragma once
// The ears of the scene, usually on the main camera: sources are heard from its pose.
#include "platform/content/Register.h"
#include "platform/core/Component.h"
#include "platform/core/WorldStatic.h"

namespace cs {

class AudioListener : public Behaviour {
    CS_COMPONENT(AudioListener, Behaviour)
public:
    struct PerWorld {
        float volume = 1.0f;
    };
    /// Master volume of everything heard in the current world, 0..1.
    static constexpr WorldField<&PerWorld::volume> volume{};

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace cs
