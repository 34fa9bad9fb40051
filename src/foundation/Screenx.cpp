/*
 * Flips a touch's y against the current screen height, and passes visibility changes on to
 * Utilityx.
 */
#include "foundation/Screenx.h"

#include "foundation/Utilityx.h"
#include "platform/core/Screen.h"

namespace cs {

Vector2 Screenx::TouchToScreenCords(Vector2 pos) { return {pos.x, static_cast<float>(Screen::height) - pos.y}; }

void Screenx::SetVisibility(Transform* trans, bool enabled) { Utilityx::SetVisibility(trans, enabled); }

}  // namespace cs
