#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

/// Shakes its object's rotation with smooth noise; the shake decays and the component removes itself.
class Shake : public Behaviour {
    CS_COMPONENT(Shake, Behaviour)
public:
    static void Describe(Fields<Shake>& f);
    float startShakeAmount = 0.0f;
    float quellRate = 4.0f;
    float noiseSpeed = 5.0f;
    Vector3 angularRange{5, 5, 5};
    Quaternion startLocalRotation;
    float magnitude = 0.0f;

    /// Adds a new Shake of startShake to every direct child of trans.
    static void ShakeChildren(Transform* trans, float startShake);

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
};

}  // namespace cs
