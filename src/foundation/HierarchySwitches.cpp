/*
 * Implements the default switches, each of which looks up one component on the given object and
 * does nothing when it is absent. Children are not visited, and go must not be null.
 */
#include "foundation/HierarchySwitches.h"

#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace cs {

void HierarchySwitches::RendererEnabled(GameObject* go, bool enabled) {
    // The setter is called only on a real change, so repeated walks do not write the same state
    // again.
    if (auto* r = go->GetComponent<Renderer>(); r && r->enabled() != enabled) r->SetEnabled(enabled);
}

void HierarchySwitches::MainColor(GameObject* go, const Color& color) {
    if (auto* r = go->GetComponent<Renderer>())
        if (Material* m = r->material()) m->SetColor(color);
}

void HierarchySwitches::ColliderEnabled(GameObject* go, bool enabled) {
    if (auto* c = go->GetComponent<Collider>()) c->SetEnabled(enabled);
}

void HierarchySwitches::Emitting(GameObject* go, bool emit) {
    if (auto* p = go->GetComponent<ParticleSystem>()) emit ? p->Play() : p->Stop();
}

}  // namespace cs
