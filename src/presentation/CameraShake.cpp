/*
 * Turns the camera by smooth noise whose strength fades frame by frame. Add raises the strength
 * and enables the component, LateUpdate fades it and writes the new rotation, and once it falls
 * below zero the component disables itself. OnDisable then puts the recorded rest rotation back.
 */
#include "presentation/CameraShake.h"

#include <algorithm>

#include "foundation/SmoothNoise.h"
#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "presentation/GameCamera.h"

namespace cs {

CS_REGISTER_COMPONENT(CameraShake)

void CameraShake::Describe(Fields<CameraShake>& f) {
    f.Add("quellRate", &CameraShake::quellRate)
        .Add("noiseSpeed", &CameraShake::noiseSpeed)
        .Add("angularRange", &CameraShake::angularRange)
        .Add("magnitude", &CameraShake::magnitude);
}

void CameraShake::Record() {
    myTransform = transform();
    startLocalRotation = transform()->localRotation();
    recorded_ = true;
}

void CameraShake::Start() { Record(); }

void CameraShake::Add(float amount) {
    magnitude += std::max(amount, 0.0f);
    SetEnabled(true);
}

void CameraShake::LateUpdate() {
    if (!recorded_) Record();
    // The target lies below zero so the strength crosses zero instead of only nearing it: from 1,
    // with a 0.02 s frame and rate 5, it becomes 1 - 1.1 * 0.1 = 0.89.
    magnitude = Mathf::Lerp(magnitude, -0.1f, Time::deltaTime * quellRate);
    if (magnitude < 0.0f) {
        magnitude = 0.0f;
        SetEnabled(false);
        return;
    }
    const Vector3 noise = SmoothNoise::Value(noiseSpeed) - Vector3(0.5f, 0.5f, 0.5f);
    const Vector3 angles = Vector3::Scale(noise * (2.0f * magnitude), angularRange);
    Transform* t = myTransform.get();
    // Starting again from rest keeps successive offsets from adding up.
    t->SetLocalRotation(startLocalRotation);
    t->Rotate(angles, Space::Self);
    GameCamera::posedEvent.Raise();
}

void CameraShake::OnDisable() {
    if (!recorded_) return;
    transform()->SetLocalRotation(startLocalRotation);
    // The shake's own end moves the view back; a scene going away tells nobody.
    if (gameObject()->activeInHierarchy() && !destroyRequested()) GameCamera::posedEvent.Raise();
}

}  // namespace cs
