/*
 * Attaches a scale tween to a transform, or to its children with a length and offset passed on,
 * and drives the scale through the overridden tween hooks. Removal restores the captured scale.
 */
#include "ui/BerpIn.h"

#include "foundation/Vector3x.h"
#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(BerpIn)

void BerpIn::Describe(Fields<BerpIn>& f) {
    f.Add("startScale", &BerpIn::startScale)
        .Add("scaleX", &BerpIn::scaleX)
        .Add("scaleY", &BerpIn::scaleY)
        .Add("scaleZ", &BerpIn::scaleZ);
}

BerpIn* BerpIn::BerpInTransform(Transform* trans, float l, float s) {
    BerpIn* tween = Replace<BerpIn>(trans);
    if (!tween) return nullptr;
    // Begin multiplies the captured scale by startScale, so these values must be in place before
    // it runs: a scale of 2 with 0.01 starts at 0.02.
    tween->length = l;
    tween->startScale = s;
    return tween;
}

void BerpIn::BerpInChildren(Transform* trans, float length, float startScale, float offset) {
    ForEachChild(trans, length, offset, [&](Transform* c, float l) { return BerpInTransform(c, l, startScale) != nullptr; });
}

void BerpIn::ReverseBerpInChildren(Transform* trans, float length, float startScale, float offset) {
    ForEachChildReversed(trans, length, offset, [&](Transform* c, float l) { return BerpInTransform(c, l, startScale) != nullptr; });
}

void BerpIn::Apply(float t) {
    const Vector3 v = Vector3x::Berp(from_, startScaleVec, t);
    transform()->SetLocalScale(Masked(v, startScaleVec, scaleX, scaleY, scaleZ));
}

}  // namespace cs
