/*
 * Attaches scale tweens to an object or its children, with the stagger in either direction, and
 * computes the scale for each step. Every step starts from the captured scale, so rounding does
 * not build up.
 */
#include "ui/ScaleOut.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(ScaleOut)

void ScaleOut::Describe(Fields<ScaleOut>& f) {
    f.Add("endScale", &ScaleOut::endScale)
        .Add("scaleX", &ScaleOut::scaleX)
        .Add("scaleY", &ScaleOut::scaleY)
        .Add("scaleZ", &ScaleOut::scaleZ);
}

ScaleOut* ScaleOut::ScaleOutTransform(Transform* trans, float l, float endScale) {
    ScaleOut* tween = Replace<ScaleOut>(trans);
    if (!tween) return nullptr;
    tween->length = l;
    tween->endScale = endScale;
    return tween;
}

void ScaleOut::ScaleOutChildren(Transform* trans, float length, float endScale, float offset) {
    ForEachChild(trans, length, offset, [&](Transform* c, float l) { return ScaleOutTransform(c, l, endScale) != nullptr; });
}

void ScaleOut::ReverseScaleOutChildren(Transform* trans, float length, float endScale, float offset) {
    // With three active children, length 0.3 and offset 0.1, the lengths are 0.5, 0.4 and 0.3.
    ForEachChildReversed(trans, length, offset, [&](Transform* c, float l) { return ScaleOutTransform(c, l, endScale) != nullptr; });
}

void ScaleOut::Apply(float t) {
    // A captured scale of 2 with endScale 0.5 heads for 1 and stands at 1.5 when t is 0.5.
    const Vector3 v = Vector3::Lerp(startScaleVec, startScaleVec * endScale, t);
    // Axes that are switched off are written back at their captured scale.
    transform()->SetLocalScale(Masked(v, startScaleVec, scaleX, scaleY, scaleZ));
}

}  // namespace cs
