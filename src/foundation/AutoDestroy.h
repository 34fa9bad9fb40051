#pragma once
#include "platform/core/Component.h"

namespace cs {

/// Destroys its object once the clip player on it stops playing.
class AutoDestroy : public Behaviour {
    CS_COMPONENT(AutoDestroy, Behaviour)
public:
    /// Whether the object's clip player is playing; the animation layer plugs this in. While it is
    /// null the component waits.
    static inline bool (*isClipPlaying)(GameObject* go) = nullptr;

    void Update() override;
};

}  // namespace cs
