/*
 * Puts the parts of the physics world to work together and passes settings, queries and the fixed
 * step on to them. Raycasts, overlaps and steps first have the registry prepare itself, so Bullet
 * works with current shapes and transforms. A step then runs in a fixed order: simulation, results
 * back from Bullet, cloth, contact callbacks. Changes to the pair filter wake sleeping bodies,
 * which Bullet would otherwise leave where they are.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/content/SceneManager.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/BulletMemoryPool.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/ClothSystem.h"
#include "platform/physics/CollisionFilter.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/PhysicsRegistry.h"

namespace cs {

// Each part is handed references to parts built before it, so the members must be declared in this
// order too: C++ initializes by declaration, not by this list. Destruction runs backwards, so the
// queries and the registry go before the Bullet world and the filter.
PhysicsWorld::PhysicsWorld()
    : filter_(std::make_unique<CollisionFilter>()),
      bullet_(std::make_unique<BulletWorld>(*filter_)),
      registry_(std::make_unique<PhysicsRegistry>(*bullet_, *filter_)),
      contacts_(std::make_unique<ContactTracker>()),
      queries_(std::make_unique<PhysicsQueries>(*bullet_, *registry_, *filter_)),
      cloth_(std::make_unique<ClothSystem>()) {
    bullet_->SetSolverIterations(solverIterations_);
    sceneLoaded_ = Subscription(SceneManager::sceneLoaded, [](SceneData*, LoadSceneMode) { BulletMemoryPool::KeepSpareBlocks(); });
}

PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::gravity() const { return bullet_->gravity(); }

void PhysicsWorld::SetGravity(const Vector3& g) {
    bullet_->SetGravity(g);
    registry_->ApplyGravityToBodies();
}

void PhysicsWorld::SetSolverIterations(int n) {
    // Zero and negative counts become 1, and solverIterations() reports the clamped number.
    solverIterations_ = std::max(1, n);
    bullet_->SetSolverIterations(solverIterations_);
}

bool PhysicsWorld::queriesHitTriggers() const { return queries_->queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool on) { queries_->queriesHitTriggers = on; }

// A changed pair rule wakes the bodies it concerns: a sleeper may now fall through what held it.
void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (filter_->LayersCollide(a, b) == collide) return;
    filter_->SetLayersCollide(a, b, collide);
    registry_->WakeAllBodies();
}
bool PhysicsWorld::LayersCollide(int a, int b) const { return filter_->LayersCollide(a, b); }
void PhysicsWorld::SetIgnored(const Collider* a, const Collider* b, bool ignore) {
    // The null test comes before the filter is asked, and a rule that already holds wakes nobody.
    if (!a || !b || a == b || filter_->IsIgnored(a, b) == ignore) return;
    filter_->SetIgnored(a, b, ignore);
    registry_->WakeBodyOf(a);
    registry_->WakeBodyOf(b);
}
bool PhysicsWorld::IsIgnored(const Collider* a, const Collider* b) const { return filter_->IsIgnored(a, b); }

void PhysicsWorld::Prepare() { registry_->Prepare(); }

void PhysicsWorld::FixedStep(float dt) {
    // The flag stays set until Dispatch returns, so a contact callback that calls FixedStep comes
    // straight back instead of stepping a world in mid-step.
    if (stepping_) return;
    stepping_ = true;
    registry_->Prepare();
    registry_->BeforeStep();
    bullet_->Step(dt);
    registry_->SyncFromBullet();
    cloth_->Step(dt, bullet_->gravity());
    contacts_->Gather(*bullet_->world().getDispatcher(), *registry_);
    contacts_->Dispatch();
    stepping_ = false;
}

int PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                          QueryTriggerInteraction q, std::span<RaycastHit> out) {
    // A collider moved since the last step is found at its new place.
    registry_->Prepare();
    return queries_->Raycast(origin, direction, maxDistance, layerMask, q, out);
}

int PhysicsWorld::Overlap(const Vector3& start, const Vector3& end, float radius, int layerMask,
                          QueryTriggerInteraction q, std::span<Collider*> out, bool stopAtFirst) {
    registry_->Prepare();
    return queries_->Overlap(start, end, radius, layerMask, q, out, stopAtFirst);
}

size_t PhysicsWorld::bodyCount() const { return registry_->bodyCount(); }
size_t PhysicsWorld::colliderCount() const { return registry_->ownObjectCount(); }
size_t PhysicsWorld::contactCount() const { return contacts_->contactCount(); }
uint64_t PhysicsWorld::syncedEntryCount() const { return registry_->syncedEntryCount(); }

}  // namespace cs
