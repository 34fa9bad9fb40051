#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace cs {

/// Turns its object to face the main camera after every frame, then applies rotOffset.
class Billboard : public Behaviour {
    CS_COMPONENT(Billboard, Behaviour)
public:
    static void Describe(Fields<Billboard>& f);
    /// Euler angles in degrees applied after facing the camera.
    Vector3 rotOffset;
    /// The main camera's transform (the object tagged "MainCamera"), taken when enabled.
    Ref<Transform> mcamera;

    void OnEnable() override;
    void LateUpdate() override { FaceCamera(); }
    /// Turns to the camera now (a caller that measures the object's look this frame).
    void FaceCamera();

protected:
    /// The point looked at.
    virtual Vector3 Target(const Vector3& cameraPosition) const { return cameraPosition; }
};

/// A billboard that turns about the vertical axis only.
class BillboardOnY : public Billboard {
    CS_COMPONENT(BillboardOnY, Billboard)

protected:
    Vector3 Target(const Vector3& cameraPosition) const override;
};

}  // namespace cs
