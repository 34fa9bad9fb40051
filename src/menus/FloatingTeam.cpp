/*
 * Prepares a team tile as it wakes by keeping its button and setting the logo's saturation, then
 * pulses the whole tile while it is selected. Unlocking switches off only the lock's renderer, and
 * a missing lock, logo or material is passed over.
 */
#include "menus/FloatingTeam.h"

#include "foundation/Pulse.h"
#include "platform/content/Register.h"
#include "simulation/Ball.h"
#include "players/Player.h"
#include "menus/StoreScreen.h"
#include "ui/UIToggleButton.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "ui/UIButton.h"

namespace cs {

CS_REGISTER_COMPONENT(FloatingTeam)

void FloatingTeam::Describe(Fields<FloatingTeam>& f) {
    f.Add("teamNum", &FloatingTeam::teamNum)
        .Add("lockTransform", &FloatingTeam::lockTransform)
        .Add("logoTransform", &FloatingTeam::logoTransform);
}

void FloatingTeam::Awake() {
    button = GetComponent<UIButton>();
    Renderer* logo = logoTransform ? logoTransform->gameObject()->GetComponent<Renderer>() : nullptr;
    // Each step may come up empty: no logo, no renderer or no material leaves the saturation
    // untouched.
    if (Material* m = logo ? logo->material() : nullptr) m->SetFloat("_Saturation", 1.0f);
}

void FloatingTeam::Unlock() {
    Renderer* lock = lockTransform ? lockTransform->gameObject()->GetComponent<Renderer>() : nullptr;
    if (lock) lock->SetEnabled(false);
}

void FloatingTeam::EnableSpinning() {
    Pulse* pulse = gameObject()->AddComponent<Pulse>();
    pulse->maxScale = 1.16f;
    pulse->length = 2.0f;
}

void FloatingTeam::DisableSpinning() {
    // Only the component is destroyed, not the tile, and a tile without a pulse is left alone.
    if (Pulse* pulse = GetComponent<Pulse>()) Destroy(pulse);
}

}  // namespace cs
