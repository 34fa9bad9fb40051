/*
 * Sets its picking camera first and then shows itself, without waiting for a caller.
 */
#include "ui/AutoShowButton.h"

#include "platform/content/Register.h"
#include "platform/render/Camera.h"

namespace cs {

CS_REGISTER_COMPONENT(AutoShowButton)

void AutoShowButton::Start() {
    raycastCamera_ = TaggedCamera("MainCamera");
    Show();
}

}  // namespace cs
