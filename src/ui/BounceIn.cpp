/*
 * Registers the drop-in position tween and builds it from code.
 */
#include "ui/BounceIn.h"

#include "foundation/Vector3x.h"
#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(BounceIn)

void BounceIn::Describe(Fields<BounceIn>& f) { f.Add("startOffset", &BounceIn::startOffset); }

BounceIn* BounceIn::BounceInTransform(Transform* trans, float l, const Vector3& off) {
    BounceIn* tween = Replace<BounceIn>(trans);
    if (!tween) return nullptr;
    tween->length = l;
    // The offset is added to the captured position, so zero gives no movement.
    tween->startOffset = off;
    return tween;
}

}  // namespace cs
