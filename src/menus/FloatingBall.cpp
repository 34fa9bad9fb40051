/*
 * Registers the balls-tab tile with its two scene-set fields; unlocking switches off the lock's
 * renderer and keeps its object, and a tile with no lock is left as it is.
 */
#include "menus/FloatingBall.h"

#include "platform/content/Register.h"
#include "platform/render/Renderer.h"
#include "simulation/Ball.h"

namespace cs {

CS_REGISTER_COMPONENT(FloatingBall)

void FloatingBall::Describe(Fields<FloatingBall>& f) {
    f.Add("ballNum", &FloatingBall::ballNum).Add("lockTransform", &FloatingBall::lockTransform);
}

void FloatingBall::Unlock() {
    if (Renderer* lock = lockTransform ? lockTransform->gameObject()->GetComponent<Renderer>() : nullptr)
        lock->SetEnabled(false);
}

}  // namespace cs
