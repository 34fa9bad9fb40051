#pragma once
// The physics of an engine world, made of a few named parts: the Bullet objects (BulletWorld), the
// pair filter (CollisionFilter), the entries the components hold handles to and their sync with the
// transforms (PhysicsRegistry), contact callbacks (ContactTracker), queries (PhysicsQueries) and
// cloth (ClothSystem). Components keep their settings and a handle; the world owns the rest.
#include <cstdint>
#include <memory>
#include <span>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/PhysicsTypes.h"

namespace cs {

class BulletWorld;
class CollisionFilter;
class PhysicsRegistry;
class ContactTracker;
class PhysicsQueries;
class ClothSystem;

class PhysicsWorld : public EngineModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    /// The world of the current engine (created on first use).
    static PhysicsWorld& Get() { return Engine::Current().GetModule<PhysicsWorld>(); }
    /// Null when the current engine has no physics yet.
    static PhysicsWorld* Find() { return Engine::HasCurrent() ? Engine::Current().FindModule<PhysicsWorld>() : nullptr; }

    /// FixedUpdate has run: bodies step, cloth follows, contact callbacks go out.
    void FixedStep(float dt) override;

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);
    int solverIterations() const { return solverIterations_; }
    void SetSolverIterations(int n);
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool on);

    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    void SetIgnored(const Collider* a, const Collider* b, bool ignore);
    bool IsIgnored(const Collider* a, const Collider* b) const;

    /// Applies pending shape rebuilds and moves objects whose transforms changed; queries call it.
    void Prepare();

    // Queries (see Physics).
    int Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                QueryTriggerInteraction q, std::span<RaycastHit> out);
    int Overlap(const Vector3& start, const Vector3& end, float radius, int layerMask, QueryTriggerInteraction q,
                std::span<Collider*> out, bool stopAtFirst);

    /// The world's parts, for the physics components.
    PhysicsRegistry& registry() { return *registry_; }
    PhysicsQueries& queries() { return *queries_; }
    ClothSystem& cloth() { return *cloth_; }
    CollisionFilter& filter() { return *filter_; }

    /// Live counts for diagnostics and tests.
    size_t bodyCount() const;
    size_t colliderCount() const;  ///< colliders with a Bullet object of their own
    size_t contactCount() const;
    /// The bodies and objects the syncs into Bullet have looked at so far: those whose transforms
    /// (or, for a body's trigger, bodies) moved since the sync before.
    uint64_t syncedEntryCount() const;

private:
    std::unique_ptr<CollisionFilter> filter_;
    std::unique_ptr<BulletWorld> bullet_;
    std::unique_ptr<PhysicsRegistry> registry_;
    std::unique_ptr<ContactTracker> contacts_;
    std::unique_ptr<PhysicsQueries> queries_;
    std::unique_ptr<ClothSystem> cloth_;
    int solverIterations_ = 6;
    bool stepping_ = false;
    /// Each scene's load ends with spare blocks in Bullet's pool.
    Subscription sceneLoaded_;
};

}  // namespace cs
