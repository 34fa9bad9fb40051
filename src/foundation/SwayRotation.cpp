/*
 * Swings an object's yaw on a sine of scene time, always measured from the angles captured on
 * enable.
 */
#include "foundation/SwayRotation.h"

#include <cmath>

#include "platform/content/Register.h"
#include "platform/core/Time.h"

namespace cs {

CS_REGISTER_COMPONENT(SwayRotation)

namespace {
/// Scaled time since the current scene was loaded.
float SwayRotationSceneTime() { return static_cast<float>(Time::timeSinceLevelLoad); }
}  // namespace

void SwayRotation::Describe(Fields<SwayRotation>& f) {
    f.Add("speed", &SwayRotation::speed).Add("maxAngle", &SwayRotation::maxAngle);
}

void SwayRotation::OnEnable() { eulerAngles = transform()->localEulerAngles(); }

void SwayRotation::Update() {
    // The defaults swing 10 degrees each way, one full cycle taking 2 pi, about 6.28 seconds.
    // Pitch and roll are rewritten with their captured values too.
    transform()->SetLocalEulerAngles(eulerAngles + Vector3(0, std::sin(SwayRotationSceneTime() * speed) * maxAngle, 0));
}

}  // namespace cs
