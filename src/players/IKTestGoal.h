#pragma once
// Test piece: while "Fire1" is held the model's hands reach for two targets.
#include "foundation/Script.h"
#include "platform/anim/Animator.h"

namespace cs {

class IKTestGoal : public Script {
    CS_COMPONENT(IKTestGoal, Script)
public:
    static void Describe(Fields<IKTestGoal>& f);

    Ref<Transform> targetR, targetL;
    Ref<Animator> animator;
    AnimatorStateInfo lastState;

    void Start() override;
    void OnAnimatorIK(int layer) override;
};

}  // namespace cs
