/*
 * Answers the "HideButton" message by enabling colliders again, so the button still blocks rays.
 */
#include "ui/KeepButtonCollider.h"

#include "platform/content/Register.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace cs {

CS_REGISTER_COMPONENT(KeepButtonCollider)

void KeepButtonCollider::Messages(MessageMap<KeepButtonCollider>& m) {
    m.On<&KeepButtonCollider::HideButton>("HideButton");
}

void KeepButtonCollider::HideButton() {
    // The true argument takes in inactive children too.
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true)) c->SetEnabled(true);
}

}  // namespace cs
