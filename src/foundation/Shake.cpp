/*
 * Offsets an object's rotation by noise that fades out. Start records the rest rotation and the
 * opening magnitude, then each LateUpdate lowers the magnitude and rebuilds the rotation from
 * rest. Disabling restores the rest rotation.
 */
#include "foundation/Shake.h"

#include "foundation/SmoothNoise.h"
#include "platform/content/Register.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace cs {

CS_REGISTER_COMPONENT(Shake)

void Shake::Describe(Fields<Shake>& f) {
    f.Add("startShakeAmount", &Shake::startShakeAmount)
        .Add("quellRate", &Shake::quellRate)
        .Add("noiseSpeed", &Shake::noiseSpeed)
        .Within(-SmoothNoise::kMaxSpeed, SmoothNoise::kMaxSpeed)
        .Add("angularRange", &Shake::angularRange)
        .Add("magnitude", &Shake::magnitude);
}

void Shake::ShakeChildren(Transform* trans, float startShake) {
    if (!trans) return;
    for (Transform* child : trans->children()) child->gameObject()->AddComponent<Shake>()->startShakeAmount = startShake;
}

void Shake::Start() {
    startLocalRotation = transform()->localRotation();
    magnitude += startShakeAmount;
}

void Shake::LateUpdate() {
    // Aiming below zero lets the magnitude cross zero; aiming at 0 would only creep towards it.
    // With quellRate 4 and a 0.05 s frame, 1 becomes 0.78.
    magnitude = Mathf::Lerp(magnitude, -0.1f, Time::deltaTime * quellRate);
    if (magnitude < 0.0f) {
        // A zero magnitude makes the angles below zero, so this last pass leaves the rest
        // rotation.
        magnitude = 0.0f;
        Destroy(this);
    }
    // Centring gives -0.5..0.5, and the factor 2 below makes that plus or minus angularRange times
    // magnitude.
    const Vector3 noise = SmoothNoise::Value(noiseSpeed) - Vector3(0.5f, 0.5f, 0.5f);
    const Vector3 angles = Vector3::Scale(noise, angularRange * (2.0f * magnitude));
    transform()->SetLocalRotation(startLocalRotation);
    transform()->Rotate(angles, Space::Self);
}

void Shake::OnDisable() { transform()->SetLocalRotation(startLocalRotation); }

}  // namespace cs
