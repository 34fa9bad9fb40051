#pragma once
#include "platform/core/Component.h"
#include "platform/render/Camera.h"

namespace cs {

/// Keeps the camera on its object at the main camera's field of view.
class MirrorFieldOfView : public Behaviour {
    CS_COMPONENT(MirrorFieldOfView, Behaviour)
public:
    /// The camera on this object.
    Ref<Camera> connectedCamera;
    Ref<Camera> mainCamera;

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace cs
