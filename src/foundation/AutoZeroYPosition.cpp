/*
 * Sets the height once, in Awake, through position rather than localPosition; later moves are not
 * corrected.
 */
#include "foundation/AutoZeroYPosition.h"

#include "platform/content/Register.h"
#include "platform/core/Transform.h"

namespace cs {

CS_REGISTER_COMPONENT(AutoZeroYPosition)

void AutoZeroYPosition::Awake() {
    const Vector3 p = transform()->position();
    transform()->SetPosition({p.x, 0.01f, p.z});
}

}  // namespace cs
