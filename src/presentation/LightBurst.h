#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

class Camera;

/// Scales a glow by how far it faces away from the main camera: 1.15 times its size while its forward
/// axis points along or across the view, shrinking to nothing as it turns to face the camera.
class LightBurst : public Behaviour {
    CS_COMPONENT(LightBurst, Behaviour)
public:
    /// The local scale when last enabled.
    Vector3 startScale;
    /// The main camera, taken when enabled.
    Ref<Camera> mainCamera;

    void OnEnable() override;
    void LateUpdate() override;
};

}  // namespace cs
