#pragma once
// Internal to the physics layer: rays, sphere and capsule overlaps and the controller's sweep,
// filtered by layer mask, triggers and the colliders' own state.
#include <optional>
#include <span>
#include <vector>

#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsTypes.h"

namespace cs {

class BulletWorld;
class CollisionFilter;
class PhysicsRegistry;
struct ColliderState;

class PhysicsQueries {
public:
    PhysicsQueries(BulletWorld& bullet, const PhysicsRegistry& registry, const CollisionFilter& filter);

    /// Whether queries that leave it to the world see triggers.
    bool queriesHitTriggers = true;

    /// Fills out nearest first, each collider once; colliders holding the origin are skipped.
    int Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                QueryTriggerInteraction q, std::span<RaycastHit> out);
    /// Colliders overlapping the capsule between two sphere centres (a sphere when they meet).
    int Overlap(const Vector3& start, const Vector3& end, float radius, int layerMask, QueryTriggerInteraction q,
                std::span<Collider*> out, bool stopAtFirst);
    /// Sweeps a controller's capsule; false when nothing solid is hit before distance.
    bool SweepController(const ColliderState& cc, const Vector3& from, const Vector3& direction, float distance,
                         float& hitDistance, Vector3& hitPoint, Vector3& hitNormal, Collider*& hitCollider) const;

    bool Accepts(const Collider* c, int layerMask, QueryTriggerInteraction q) const;
    Collider* Resolve(const btCollisionObject* o, int childIndex) const;
    const CollisionFilter& filter() const { return filter_; }

private:
    BulletWorld& bullet_;
    const PhysicsRegistry& registry_;
    const CollisionFilter& filter_;
    btCollisionObject queryObject_;
    std::optional<btCapsuleShape> queryCapsule_;
    std::optional<btSphereShape> querySphere_;
    std::vector<RaycastHit> rayScratch_;
    btDbvtBroadphase* broadphase_ = nullptr;
};

}  // namespace cs
