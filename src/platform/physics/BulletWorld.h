#pragma once
// Internal to the physics layer: the Bullet objects of one world (collision configuration, a
// dispatcher that asks the filter about every pair each step, broadphase, solver, dynamics world)
// and the surface material rules.
#include <memory>

#include "platform/core/Math.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btDispatcher;
class btRigidBody;
class btTypedConstraint;

namespace cs {

class CollisionFilter;
struct PhysicMaterial;

class BulletWorld {
public:
    /// Collision groups: static objects meet only moving ones; queries see both.
    static constexpr short kStaticGroup = 2;
    static constexpr short kMovingGroup = 1;
    static constexpr short kAllGroups = kStaticGroup | kMovingGroup;

    explicit BulletWorld(const CollisionFilter& filter);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDiscreteDynamicsWorld& world();
    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    void SetSolverIterations(int n);

    void AddObject(btCollisionObject* o, bool isStatic);
    void RemoveObject(btCollisionObject* o);
    void AddBody(btRigidBody* b);
    void RemoveBody(btRigidBody* b);
    void AddConstraint(btTypedConstraint* c);
    void RemoveConstraint(btTypedConstraint* c);
    void UpdateBounds(btCollisionObject* o);
    /// One simulation step of dt seconds.
    void Step(float dt);

    /// Friction, bounciness and their combine modes on a Bullet object.
    static void ApplyMaterial(btCollisionObject* o, const PhysicMaterial& m);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Vector3 gravity_{0, -9.81f, 0};
};

}  // namespace cs
