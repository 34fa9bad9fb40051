/*
 * Swings the object around the rotation it had at Start. The angle comes from scene time, so
 * objects with equal settings move in step.
 */
#include "foundation/Jitter.h"

#include "foundation/Mathfx.h"
#include "platform/content/Register.h"
#include "platform/core/Time.h"

namespace cs {

CS_REGISTER_COMPONENT(Jitter)

namespace {
/// Scaled time since the current scene was loaded.
float JitterSceneTime() { return static_cast<float>(Time::timeSinceLevelLoad); }
}  // namespace

void Jitter::Describe(Fields<Jitter>& f) {
    f.Add("speed", &Jitter::speed).Add("maxAngle", &Jitter::maxAngle).Add("axis", &Jitter::axis);
}

void Jitter::Start() { startRotation = transform()->localRotation(); }

void Jitter::Update() {
    const float angle = Mathfx::PingPong(-maxAngle, maxAngle, JitterSceneTime() * speed);
    // Each frame is built from startRotation rather than the current rotation, so the swing does
    // not add up. Multiplying from the left turns about the parent's axis.
    transform()->SetLocalRotation(Quaternion::AngleAxis(angle, axis) * startRotation);
}

}  // namespace cs
