/*
 * Offers the physics world's settings and queries as static calls that hold no state of their own
 * and pass everything to PhysicsWorld. The ray variants all end in one world raycast and the
 * sphere and capsule checks in one world overlap; they differ in who supplies the result buffer
 * and whether the caller gets hits, a count or a yes or no.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace cs {

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

// Prefers the body's transform, so a hit on a child collider of a compound body yields the body's
// object; the collider itself stays available in the hit. Null when the hit holds no collider.
Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    if (!c) return nullptr;
    Rigidbody* b = c->attachedRigidbody();
    return b ? b->transform() : c->transform();
}

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(const Vector3& g) { PhysicsWorld::Get().SetGravity(g); }
int Physics::solverIterationCount() { return PhysicsWorld::Get().solverIterations(); }
void Physics::SetSolverIterationCount(int n) { PhysicsWorld::Get().SetSolverIterations(n); }
void Physics::SyncTransforms() { PhysicsWorld::Get().Prepare(); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool on) { PhysicsWorld::Get().SetQueriesHitTriggers(on); }

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The world stores which layers do collide, so the flag is inverted here and again when read
    // back.
    PhysicsWorld::Get().SetLayersCollide(layerA, layerB, !ignore);
}
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) { return !PhysicsWorld::Get().LayersCollide(layerA, layerB); }

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) { PhysicsWorld::Get().SetIgnored(a, b, ignore); }
bool Physics::GetIgnoreCollision(Collider* a, Collider* b) { return PhysicsWorld::Get().IsIgnored(a, b); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    // The hit is thrown away; it only gives the shared overload somewhere to write.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    // A one-element span over the caller's hit makes the general query serve for a single result.
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, q, std::span<RaycastHit>(&hit, 1)) > 0;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    // Room for 256 hits is made up front and the list is then cut to the count returned, so each
    // call allocates. RaycastNonAlloc avoids that by writing into the caller's span, whose size
    // sets the room for results.
    std::vector<RaycastHit> hits(256);
    const int n = PhysicsWorld::Get().Raycast(ray.origin, ray.direction, maxDistance, layerMask, q, hits);
    hits.resize(static_cast<size_t>(n));
    return hits;
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                             QueryTriggerInteraction q) {
    return PhysicsWorld::Get().Raycast(ray.origin, ray.direction, maxDistance, layerMask, q, results);
}

bool Physics::CheckCapsule(const Vector3& start, const Vector3& end, float radius, int layerMask, QueryTriggerInteraction q) {
    // The collider found is not passed on; one slot is enough for a yes or no.
    Collider* first = nullptr;
    return PhysicsWorld::Get().Overlap(start, end, radius, layerMask, q, std::span<Collider*>(&first, 1), true) > 0;
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction q) {
    // A sphere is a capsule whose two ends coincide, so its segment has zero length and only the
    // radius counts.
    return CheckCapsule(position, position, radius, layerMask, q);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction q) {
    // Works like RaycastAll, with 256 slots trimmed to the count found, and passes the centre as
    // both ends of the capsule.
    std::vector<Collider*> found(256);
    const int n = PhysicsWorld::Get().Overlap(position, position, radius, layerMask, q, found, false);
    found.resize(static_cast<size_t>(n));
    return found;
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction q) {
    return PhysicsWorld::Get().Overlap(position, position, radius, layerMask, q, results, false);
}

}  // namespace cs
