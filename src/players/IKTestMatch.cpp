/*
 * Once "Fire1" has set "Dunk", asks the animator on each frame to bring the right hand onto the
 * target; letting go of the button does not clear the parameter.
 */
#include "players/IKTestMatch.h"

#include "platform/content/Register.h"
#include "foundation/Debugx.h"
#include "platform/input/Input.h"

namespace cs {

CS_REGISTER_COMPONENT(IKTestMatch)

void IKTestMatch::Describe(Fields<IKTestMatch>& f) { f.Add("target", &IKTestMatch::target); }

void IKTestMatch::Start() { animator = GetComponent<Animator>(); }

void IKTestMatch::Update() {
    Animator* a = animator.get();
    if (!a) return;
    lastState = a->GetCurrentAnimatorStateInfo(0);
    if (Input::GetButton("Fire1")) a->SetBool("Dunk", true);
    if (!a->GetBool("Dunk")) return;
    Debugx::Log("Dunking!");
    Transform* t = target.get();
    if (!t) return;
    MatchTargetWeightMask mask;
    mask.rotationWeight = 1.0f;
    // The match runs from 10% to 80% of the state's normalized time.
    a->MatchTarget(t->position(), t->rotation(), HumanBodyBones::RightHand, mask, 0.1f, 0.8f);
}

}  // namespace cs
