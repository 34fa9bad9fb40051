/*
 * Checks the child count every frame, so an object that starts without children goes at its first
 * Update.
 */
#include "foundation/AutoDestroyNoChildren.h"

#include "platform/content/Register.h"
#include "platform/core/Engine.h"

namespace cs {

CS_REGISTER_COMPONENT(AutoDestroyNoChildren)

void AutoDestroyNoChildren::Update() {
    if (transform()->childCount() == 0) Destroy(gameObject());
}

}  // namespace cs
