/*
 * Attaches rotate-in tweens to one object or to its direct children and sets their parameters.
 */
#include "ui/RotateIn.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(RotateIn)

void RotateIn::Describe(Fields<RotateIn>& f) { f.Add("startOffset", &RotateIn::startOffset); }

RotateIn* RotateIn::RotateInTransform(Transform* trans, float l, const Vector3& so) {
    RotateIn* tween = Replace<RotateIn>(trans);
    if (!tween) return nullptr;
    tween->length = l;
    // Must be set before the start step, where Begin turns it into the starting rotation.
    tween->startOffset = so;
    return tween;
}

void RotateIn::RotateInChildren(Transform* trans, float length, const Vector3& startOffset, float offset) {
    // Inactive children take no stagger slot: length 0.5 and offset 0.1 give the first two
    // accepted children 0.5 and 0.6.
    ForEachChild(trans, length, offset, [&](Transform* c, float l) { return RotateInTransform(c, l, startOffset) != nullptr; });
}

}  // namespace cs
