#pragma once
#include "platform/core/Component.h"
#include "platform/render/Camera.h"

namespace cs {

/// The camera on its object draws the flying texts over the interface; it draws nothing while the
/// game is paused, so a text held at its basket never stands over the pause screen.
class FlyingTextCamera : public Behaviour {
    CS_COMPONENT(FlyingTextCamera, Behaviour)
public:
    /// The camera on this object.
    Ref<Camera> connectedCamera;

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace cs
