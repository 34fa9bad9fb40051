/*
 * Once "Fire1" has set the "Dunk" parameter, each IK pass pulls both hands toward their targets,
 * as strongly as the animator's "RHWeight" says. Nothing here clears the parameter, so the reach
 * outlasts the press while it stays set.
 */
#include "players/IKTestGoal.h"

#include "platform/content/Register.h"
#include "platform/input/Input.h"

namespace cs {

CS_REGISTER_COMPONENT(IKTestGoal)

void IKTestGoal::Describe(Fields<IKTestGoal>& f) { f.Add("targetR", &IKTestGoal::targetR).Add("targetL", &IKTestGoal::targetL); }

void IKTestGoal::Start() { animator = GetComponent<Animator>(); }

void IKTestGoal::OnAnimatorIK(int) {
    Animator* a = animator.get();
    if (!a) return;
    lastState = a->GetCurrentAnimatorStateInfo(0);
    if (Input::GetButton("Fire1")) a->SetBool("Dunk", true);
    if (!a->GetBool("Dunk")) return;
    // The one weight drives both hands: at 0.5 each goal is blended halfway between the animation
    // and its target.
    const float w = a->GetFloat("RHWeight");
    for (AvatarIKGoal goal : {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand}) {
        a->SetIKPositionWeight(goal, w);
        a->SetIKRotationWeight(goal, w);
    }
    if (Transform* r = targetR.get()) {
        a->SetIKPosition(AvatarIKGoal::RightHand, r->position());
        a->SetIKRotation(AvatarIKGoal::RightHand, r->rotation());
    }
    if (Transform* l = targetL.get()) {
        a->SetIKPosition(AvatarIKGoal::LeftHand, l->position());
        a->SetIKRotation(AvatarIKGoal::LeftHand, l->rotation());
    }
}

}  // namespace cs
