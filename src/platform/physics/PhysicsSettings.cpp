/*
 * Names the content fields and copies their values into the shared PhysicsWorld from Awake alone,
 * so a field changed later has no effect through this code.
 */
#include "platform/physics/PhysicsSettings.h"

#include "platform/content/Register.h"
#include "platform/physics/PhysicsWorld.h"

namespace cs {

CS_REGISTER_COMPONENT(PhysicsSettings)

void PhysicsSettings::Describe(Fields<PhysicsSettings>& f) {
    f.Add("gravity", &PhysicsSettings::gravity)
        .Add("solverIterations", &PhysicsSettings::solverIterations)
        .Within(1, 255)
        .Add("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers)
        .Add("ignoredLayerPairs", &PhysicsSettings::ignoredLayerPairs);
}

void PhysicsSettings::Awake() {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.SetGravity(gravity);
    w.SetSolverIterations(solverIterations);
    w.SetQueriesHitTriggers(queriesHitTriggers);
    // Pairs are only switched off here: one not listed keeps the world's current setting, and an
    // empty list changes nothing.
    for (const LayerPair& p : ignoredLayerPairs) w.SetLayersCollide(p.a, p.b, false);
}

}  // namespace cs
