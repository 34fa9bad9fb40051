/*
 * Looks up the tile's lock and logo by child name as it wakes, then marks selection with a slow
 * pulse of the whole tile and unlocking by switching off the lock's renderer.
 */
#include "menus/FloatingItem.h"

#include "foundation/Pulse.h"
#include "platform/content/Register.h"
#include "platform/render/Renderer.h"

namespace cs {

CS_REGISTER_COMPONENT(FloatingItem)

void FloatingItem::Describe(Fields<FloatingItem>& f) { f.Add("id", &FloatingItem::id); }

void FloatingItem::Awake() {
    lockTransform = transform()->Find("Lock");
    logoTransform = transform()->Find("Logo");
}

void FloatingItem::Unlock() {
    if (Renderer* lock = lockTransform ? lockTransform->gameObject()->GetComponent<Renderer>() : nullptr)
        lock->SetEnabled(false);
}

void FloatingItem::EnableSpinning() {
    Pulse* pulse = gameObject()->AddComponent<Pulse>();
    pulse->maxScale = 1.16f;
    pulse->length = 2.0f;
}

void FloatingItem::DisableSpinning() {
    // A tile that is not pulsing has no Pulse component, so deselecting it changes nothing.
    if (Pulse* pulse = GetComponent<Pulse>()) Destroy(pulse);
}

}  // namespace cs
