/*
 * Scales an object from its captured scale to an absolute target, with overshoot. The factories
 * set length and target on the tween from Replace, and Apply then works from those fields.
 */
#include "ui/BerpTo.h"

#include "foundation/Vector3x.h"
#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(BerpTo)

void BerpTo::Describe(Fields<BerpTo>& f) { f.Add("targetScale", &BerpTo::targetScale); }

BerpTo* BerpTo::BerpToTransform(Transform* trans, float l, const Vector3& s) {
    // Without a tween there is nothing to fill in, so the caller gets null.
    BerpTo* tween = Replace<BerpTo>(trans);
    if (!tween) return nullptr;
    tween->length = l;
    tween->targetScale = s;
    return tween;
}

void BerpTo::BerpToChildren(Transform* trans, float length, const Vector3& target, float offset) {
    ForEachChild(trans, length, offset, [&](Transform* c, float l) { return BerpToTransform(c, l, target) != nullptr; });
}

void BerpTo::ReverseBerpToChildren(Transform* trans, float length, const Vector3& target, float offset) {
    ForEachChildReversed(trans, length, offset, [&](Transform* c, float l) { return BerpToTransform(c, l, target) != nullptr; });
}

// Only the start is captured; the target is used as given, not multiplied by the start.
void BerpTo::Apply(float t) { transform()->SetLocalScale(Vector3x::Berp(startScaleVec, targetScale, t)); }

}  // namespace cs
