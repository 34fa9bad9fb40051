/*
 * Makes an object follow another without being its child. OnEnable measures the world-space gap,
 * and LateUpdate reapplies it after the frame's Update calls.
 */
#include "foundation/OffsetFromTransform.h"

#include "platform/content/Register.h"
#include "platform/core/Transform.h"

namespace cs {

CS_REGISTER_COMPONENT(OffsetFromTransform)

void OffsetFromTransform::Describe(Fields<OffsetFromTransform>& f) {
    f.Add("parentTransform", &OffsetFromTransform::parentTransform)
        .Add("lookAtTarget", &OffsetFromTransform::lookAtTarget)
        .Add("offset", &OffsetFromTransform::offset);
}

void OffsetFromTransform::OnEnable() {
    // Without a parent the previous offsetPos stays, and LateUpdate leaves the object alone.
    if (Transform* p = parentTransform.get()) offsetPos = transform()->position() - p->position();
}

void OffsetFromTransform::LateUpdate() {
    if (Transform* p = parentTransform.get()) transform()->SetPosition(p->position() + offsetPos);
}

}  // namespace cs
