/*
 * Eases a factor on the x scale from startWidth to 1, then restores the captured scale and removes
 * the component.
 */
#include "ui/Stretcher.h"

#include "foundation/Mathfx.h"
#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(Stretcher)

void Stretcher::Describe(Fields<Stretcher>& f) { f.Add("startWidth", &Stretcher::startWidth); }

void Stretcher::Apply(float t) {
    // With a captured x of 2 and a startWidth of 1.25, x goes from 2.5 to 2.
    transform()->SetLocalScale({startScale.x * Mathfx::Berp(startWidth, 1.0f, t), startScale.y, startScale.z});
}

void Stretcher::Finish() {
    transform()->SetLocalScale(startScale);
    Destroy(this);
}

}  // namespace cs
