/*
 * Pins an object in world space: OnEnable records the position and LateUpdate writes it back.
 */
#include "foundation/LockPosition.h"

#include "platform/content/Register.h"
#include "platform/core/Transform.h"

namespace cs {

CS_REGISTER_COMPONENT(LockPosition)

void LockPosition::OnEnable() { startPosition = transform()->position(); }
void LockPosition::LateUpdate() { transform()->SetPosition(startPosition); }

}  // namespace cs
