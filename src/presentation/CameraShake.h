#pragma once
#include "platform/content/Fields.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace cs {

/// Shakes the main camera with decaying smooth noise. Enabled only while it shakes.
class CameraShake : public Behaviour {
    CS_COMPONENT(CameraShake, Behaviour)
public:
    static void Describe(Fields<CameraShake>& f);

    /// How fast the shake dies down.
    float quellRate = 5.0f;
    /// How fast the noise drifts.
    float noiseSpeed = 5.0f;
    /// Largest swing per axis, in degrees, at magnitude 1.
    Vector3 angularRange{5, 5, 5};
    /// The rest rotation, recorded when the component starts.
    Quaternion startLocalRotation;
    Ref<Transform> myTransform;
    /// The current shake strength.
    float magnitude = 0.0f;

    /// Strengthens the shake by amount (negative amounts add nothing) and switches it on.
    void Add(float amount);

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Record();
    bool recorded_ = false;
};

}  // namespace cs
