/*
 * Eases the object's local yaw toward the device's sideways tilt in an endless routine. Enabling
 * starts it; disabling stops it and restores the rest rotation.
 */
#include "presentation/CameraAcceleratedTilt.h"

#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace cs {

CS_REGISTER_COMPONENT(CameraAcceleratedTilt)

void CameraAcceleratedTilt::Describe(Fields<CameraAcceleratedTilt>& f) {
    f.Add("maxTilt", &CameraAcceleratedTilt::maxTilt);
}

void CameraAcceleratedTilt::OnEnable() {
    if (!tilting) StartRoutine("TiltHelper", TiltHelper());
}

void CameraAcceleratedTilt::OnDisable() {
    if (!tilting) return;
    StopAllRoutines();
    transform()->SetLocalRotation(Quaternion::identity());
    tilting = false;
}

Routine CameraAcceleratedTilt::TiltHelper() {
    tilting = true;
    for (;;) {
        // With maxTilt 6, a reading of 0.5 maps to 0.75 of the range, a yaw of 3 degrees.
        const float yaw = Mathf::Lerp(-maxTilt, maxTilt, Mathf::InverseLerp(-1.0f, 1.0f, Input::acceleration().x));
        Transform* t = transform();
        // Covers part of the remaining turn each frame: 6% at a 0.02 second step.
        t->SetLocalRotation(Quaternion::Slerp(t->localRotation(), Quaternion::Euler(0, yaw, 0), Time::deltaTime * 3.0f));
        co_await NextFrame{};
    }
}

}  // namespace cs
