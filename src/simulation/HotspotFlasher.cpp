/*
 * Blinks a ring by switching its collider and colour together in an endless routine.
 */
#include "simulation/HotspotFlasher.h"

#include "platform/content/Register.h"
#include "platform/render/Material.h"

namespace cs {

CS_REGISTER_COMPONENT(HotspotFlasher)

void HotspotFlasher::Describe(Fields<HotspotFlasher>& f) {
    f.Add("col", &HotspotFlasher::col).Add("rend", &HotspotFlasher::rend);
}

void HotspotFlasher::Start() { StartRoutine(FlashHelper()); }

void HotspotFlasher::Set(bool on, const Color& c) {
    // Either reference may be empty; the other half of the effect still works.
    if (CapsuleCollider* collider = col.get()) collider->SetEnabled(on);
    if (Renderer* r = rend.get()) r->material()->SetColor(c);
}

Routine HotspotFlasher::FlashHelper() {
    for (;;) {
        // The ring starts in its usable phase: on from 0 to 3 s, grey from 3 to 5 s, then on
        // again, a cycle of 5 s.
        co_await WaitForSeconds(3.0f);
        Set(false, {0.5f, 0.5f, 0.5f, 1.0f});
        co_await WaitForSeconds(2.0f);
        Set(true, {1, 1, 1, 1});
    }
}

}  // namespace cs
