/*
 * Swaps an intact backboard for loose fragments and later restores it. Awake records each
 * fragment's local pose, Break hides the intact board and starts BreakObject, and that routine
 * scatters the pieces, waits and calls Rebuild. The broken flag ties these together: it makes a
 * second Break restore the pieces first and turns a needless Rebuild into a no-op.
 */
#include "simulation/BackboardGlass.h"

#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"

namespace cs {

CS_REGISTER_COMPONENT(BackboardGlass)

void BackboardGlass::Describe(Fields<BackboardGlass>& f) {
    f.Add("parentTransform", &BackboardGlass::parentTransform)
        .Add("fragments", &BackboardGlass::fragments)
        .Add("waitForDestroy", &BackboardGlass::waitForDestroy)
        .Add("explosiveForce", &BackboardGlass::explosiveForce)
        .Add("breakCrumb", &BackboardGlass::breakCrumb)
        .Add("simpleBackboard", &BackboardGlass::simpleBackboard);
}

// Poses are keyed by name, so fragments need distinct names; with duplicates the last one's pose
// would serve for all. This must run before any piece has moved.
void BackboardGlass::Awake() {
    for (const Ref<GameObject>& f : fragments) {
        if (GameObject* go = f.get())
            glassPiecesDict[go->name()] = {go->transform()->localPosition(), go->transform()->localRotation()};
    }
}

void BackboardGlass::Break() {
    if (broken) {
        // A pending rebuild of the first break must not run after this one.
        StopAllRoutines();
        // Puts the pieces back at rest, so the new break starts from the whole board and not from
        // where they landed.
        Rebuild();
    }
    if (GameObject* simple = simpleBackboard.get()) Utilityx::SetVisibility(simple->transform(), false);
    StartRoutine("BreakObject", BreakObject());
    breakCrumb.Play();
}

void BackboardGlass::Scatter(GameObject* fragment) {
    Rigidbody* rb = fragment->GetComponent<Rigidbody>();
    // An edge piece stays in the frame, held still, unless the draw gives 0; other pieces always
    // fly.
    if (fragment->name().find("Edge") != std::string::npos && Random::Range(0, 4) != 0) {
        if (rb) rb->SetKinematic(true);
        return;
    }
    // Detached so that the piece no longer follows the board's movement.
    fragment->transform()->SetParent(nullptr);
    if (!rb) return;
    rb->SetKinematic(false);
    const float F = explosiveForce;
    Transform* t = transform();
    // With F = 10 the push is 5 to 10 forward and up, and -10 to 10 sideways, so pieces always
    // leave on the board's forward side.
    rb->AddForce(t->forward() * Random::Range(F / 2, F) + t->right() * Random::Range(-F, F) +
                 t->up() * Random::Range(F / 2, F));
    rb->AddTorque({Random::Range(-F, F), Random::Range(-F, F), Random::Range(-F, F)});
}

Routine BackboardGlass::BreakObject() {
    broken = true;
    for (const Ref<GameObject>& f : fragments) {
        GameObject* go = f.get();
        if (!go) continue;
        go->SetActive(true);
        Scatter(go);
    }
    co_await WaitForSeconds(waitForDestroy);
    Rebuild();
}

void BackboardGlass::Rebuild() {
    if (!broken) return;
    for (const Ref<GameObject>& f : fragments) {
        GameObject* go = f.get();
        if (!go) continue;
        Transform* t = go->transform();
        // The parent comes first, because the recorded position and rotation are local to it.
        t->SetParent(parentTransform.get(), false);
        t->SetLocalScale({1, 1, 1});
        auto rest = glassPiecesDict.find(go->name());
        if (rest != glassPiecesDict.end()) {
            t->SetLocalPosition(rest->second.position);
            t->SetLocalRotation(rest->second.rotation);
        }
        if (Rigidbody* rb = go->GetComponent<Rigidbody>()) {
            // Frees edge pieces that Scatter held still; clearing both velocities keeps old motion
            // out of the next break.
            rb->SetKinematic(false);
            rb->SetVelocity(Vector3::zero());
            rb->SetAngularVelocity(Vector3::zero());
        }
        go->SetActive(false);
    }
    if (GameObject* simple = simpleBackboard.get()) Utilityx::SetVisibility(simple->transform(), true);
    broken = false;
}

}  // namespace cs
