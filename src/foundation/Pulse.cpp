/*
 * Scales an object up and down by running a timer back and forth between 0 and length, multiplying
 * the scale captured on enable and putting that scale back on disable.
 */
#include "foundation/Pulse.h"

#include "foundation/Mathfx.h"
#include "foundation/Utilityx.h"
#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(Pulse)

void Pulse::Describe(Fields<Pulse>& f) {
    f.Add("length", &Pulse::length)
        .Add("maxScale", &Pulse::maxScale)
        .Add("scaleX", &Pulse::scaleX)
        .Add("scaleY", &Pulse::scaleY)
        .Add("scaleZ", &Pulse::scaleZ)
        .Add("dir", &Pulse::dir);
}

void Pulse::OnEnable() {
    startScale = transform()->localScale();
    timer = 0.0f;
}

void Pulse::OnDisable() {
    StopAllRoutines();
    transform()->SetLocalScale(startScale);
}

void Pulse::Update() {
    const float f = Mathf::Lerp(1.0f, maxScale, Mathfx::Triangle(timer));
    // Each frame starts from startScale, not the current scale, so the factor never compounds and
    // an unticked axis keeps its start value.
    transform()->SetLocalScale({scaleX ? startScale.x * f : startScale.x, scaleY ? startScale.y * f : startScale.y,
                                scaleZ ? startScale.z * f : startScale.z});
    timer += dir > 0.0f ? Utilityx::DeltaTime() : -Utilityx::DeltaTime();
    // The timer can pass either end by a step; setting dir, rather than negating it, keeps it
    // heading back inside.
    if (timer > length) dir = -1.0f;
    if (timer < 0.0f) dir = 1.0f;
}

}  // namespace cs
