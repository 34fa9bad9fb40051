/*
 * Puts slide-out tweens on one transform or on its children, giving each the length and the offset
 * that Apply then eases toward.
 */
#include "ui/SlideOut.h"

#include "foundation/Vector3x.h"
#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(SlideOut)

void SlideOut::Describe(Fields<SlideOut>& f) { f.Add("endOffset", &SlideOut::endOffset); }

SlideOut* SlideOut::SlideOutTransform(Transform* trans, float l, const Vector3& off) {
    SlideOut* tween = Replace<SlideOut>(trans);
    if (!tween) return nullptr;
    tween->length = l;
    tween->endOffset = off;
    return tween;
}

void SlideOut::SlideOutChildren(Transform* trans, float length, const Vector3& endOffset, float offset) {
    // The lambda turns a null tween into false, so ForEachChild is told when a child got none.
    ForEachChild(trans, length, offset, [&](Transform* c, float l) { return SlideOutTransform(c, l, endOffset) != nullptr; });
}

}  // namespace cs
