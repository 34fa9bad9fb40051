#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cs {

/// Puts a fresh copy of replace where target was whenever target is gone.
class respawner : public Behaviour {
    CS_COMPONENT(respawner, Behaviour)
public:
    static void Describe(Fields<respawner>& f);
    Ref<GameObject> target;
    /// The template object cloned in target's place.
    Ref<GameObject> replace;
    Vector3 posBuffer;
    Quaternion rotBuffer;

    void Start() override;
    void Update() override;
};

}  // namespace cs
