/*
 * Rotates the object about its own position each frame, so it turns without moving, by a step
 * taken from real or game time.
 */
#include "ui/AbsoluteSpinner.h"

#include "platform/content/Register.h"
#include "ui/OneShotTween.h"

namespace cs {

CS_REGISTER_COMPONENT(AbsoluteSpinner)

void AbsoluteSpinner::Describe(Fields<AbsoluteSpinner>& f) {
    f.Add("speed", &AbsoluteSpinner::speed)
        .Add("spinAxis", &AbsoluteSpinner::spinAxis)
        .Add("scalesWithTime", &AbsoluteSpinner::scalesWithTime);
}

void AbsoluteSpinner::Update() {
    const float step = scalesWithTime ? OneShotTween::RealStep() : OneShotTween::GameStep();
    // A speed of 90 over a 0.02 s step turns 1.8 degrees.
    transform()->RotateAround(transform()->position(), spinAxis, speed * step);
}

}  // namespace cs
