/*
 * Records the target's pose once in Start, then checks every frame and clones replace at that pose
 * when the target is gone.
 */
#include "foundation/respawner.h"

#include "platform/content/Register.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace cs {

CS_REGISTER_COMPONENT(respawner)

void respawner::Describe(Fields<respawner>& f) { f.Add("target", &respawner::target).Add("replace", &respawner::replace); }

void respawner::Start() {
    GameObject* t = target.get();
    if (!t) {
        Log::Error("respawner on " + gameObject()->name() + " has no target");
        return;
    }
    posBuffer = t->transform()->position();
    rotBuffer = t->transform()->rotation();
}

void respawner::Update() {
    if (target || !replace) return;
    // The clone becomes the new target, so the next check watches it and only one copy is made per
    // loss.
    target = Instantiate(replace.get(), posBuffer, rotBuffer);
}

}  // namespace cs
