/*
 * Puts slide-in tweens on one transform or, through ForEachChild, on its children; the motion
 * itself lies in the Capture, Apply and Removal overrides.
 */
#include "ui/SlideIn.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(SlideIn)

void SlideIn::Describe(Fields<SlideIn>& f) { f.Add("startOffset", &SlideIn::startOffset); }

SlideIn* SlideIn::SlideInTransform(Transform* trans, float l, const Vector3& off) {
    SlideIn* tween = Replace<SlideIn>(trans);
    if (!tween) return nullptr;
    tween->length = l;
    // Apply reads startOffset at each call, so a value set after Replace has made the tween still
    // counts.
    tween->startOffset = off;
    return tween;
}

void SlideIn::SlideInChildren(Transform* trans, float length, const Vector3& startOffset, float offset) {
    ForEachChild(trans, length, offset, [&](Transform* c, float l) { return SlideInTransform(c, l, startOffset) != nullptr; });
}

}  // namespace cs
