#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

/// Bobs its object up to height * 0.02 above its start.
class Bobber : public Behaviour {
    CS_COMPONENT(Bobber, Behaviour)
public:
    static void Describe(Fields<Bobber>& f);
    float speed = 1.0f;
    float height = 1.0f;
    Vector3 startPos;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
};

}  // namespace cs
