#pragma once
#include "platform/core/Component.h"

namespace cs {

/// Destroys its object after timer seconds of scaled time.
class DestroyObj : public Behaviour {
    CS_COMPONENT(DestroyObj, Behaviour)
public:
    static void Describe(Fields<DestroyObj>& f);
    float timer = 0.5f;

    void Update() override;
};

}  // namespace cs
