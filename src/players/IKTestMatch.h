#pragma once
// Test piece: while "Fire1" is held the model's right hand is matched to a target.
#include "foundation/Script.h"
#include "platform/anim/Animator.h"

namespace cs {

class IKTestMatch : public Script {
    CS_COMPONENT(IKTestMatch, Script)
public:
    static void Describe(Fields<IKTestMatch>& f);

    Ref<Transform> target;
    Ref<Animator> animator;
    AnimatorStateInfo lastState;

    void Start() override;
    void Update() override;
};

}  // namespace cs
