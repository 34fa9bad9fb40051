#pragma once
#include "platform/content/Fields.h"
#include "platform/core/Component.h"

namespace cs {

/// Turns its object a few degrees of yaw with the device's sideways tilt while enabled. A desktop
/// reads no acceleration, so there the object eases to its rest rotation and stays.
class CameraAcceleratedTilt : public Behaviour {
    CS_COMPONENT(CameraAcceleratedTilt, Behaviour)
public:
    static void Describe(Fields<CameraAcceleratedTilt>& f);

    /// Yaw at a full 1 g of sideways tilt, in degrees.
    float maxTilt = 6.0f;
    /// Set while the tilt routine runs.
    bool tilting = false;

    void OnEnable() override;
    void OnDisable() override;

private:
    Routine TiltHelper();
};

}  // namespace cs
