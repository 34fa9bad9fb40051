/*
 * Turns an object each frame by its speed times the elapsed step, so the rate does not depend on
 * the frame rate.
 */
#include "ui/Spinner.h"

#include "platform/content/Register.h"
#include "ui/OneShotTween.h"

namespace cs {

CS_REGISTER_COMPONENT(Spinner)

void Spinner::Describe(Fields<Spinner>& f) {
    f.Add("speed", &Spinner::speed).Add("spinAxis", &Spinner::spinAxis).Add("scalesWithTime", &Spinner::scalesWithTime);
}

void Spinner::Update() {
    const float step = scalesWithTime ? OneShotTween::RealStep() : OneShotTween::GameStep();
    Transform* t = transform();
    // A speed of 90 and a step of 0.02 s turn it by 1.8 degrees.
    t->RotateAround(t->position(), t->TransformDirection(spinAxis), speed * step);
}

}  // namespace cs
