/*
 * Scales an object from its captured scale towards a multiple of it, with overshoot, then restores
 * the captured scale. The factories fill in a tween made by Replace, and the two child versions do
 * so for a whole row of children.
 */
#include "ui/BerpOut.h"

#include "foundation/Vector3x.h"
#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(BerpOut)

void BerpOut::Describe(Fields<BerpOut>& f) {
    f.Add("endScale", &BerpOut::endScale)
        .Add("scaleX", &BerpOut::scaleX)
        .Add("scaleY", &BerpOut::scaleY)
        .Add("scaleZ", &BerpOut::scaleZ);
}

BerpOut* BerpOut::BerpOutTransform(Transform* trans, float l, float endScale) {
    BerpOut* tween = Replace<BerpOut>(trans);
    if (!tween) return nullptr;
    tween->length = l;
    tween->endScale = endScale;
    return tween;
}

void BerpOut::BerpOutChildren(Transform* trans, float length, float endScale, float offset) {
    // The lambda returns false when a child got no tween.
    ForEachChild(trans, length, offset, [&](Transform* c, float l) { return BerpOutTransform(c, l, endScale) != nullptr; });
}

void BerpOut::ReverseBerpOutChildren(Transform* trans, float length, float endScale, float offset) {
    ForEachChildReversed(trans, length, offset, [&](Transform* c, float l) { return BerpOutTransform(c, l, endScale) != nullptr; });
}

void BerpOut::Apply(float t) {
    // The end is relative: a captured scale of 2 with endScale 0.5 heads for 1.
    const Vector3 v = Vector3x::Berp(startScaleVec, startScaleVec * endScale, t);
    transform()->SetLocalScale(Masked(v, startScaleVec, scaleX, scaleY, scaleZ));
}

}  // namespace cs
