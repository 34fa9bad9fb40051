#pragma once
// The Bullet world of an engine: bodies, colliders, joints, the layer matrix, ignore pairs, the
// fixed step with contact and trigger callbacks, and the queries behind Physics.
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

class btCollisionObject;
class btTransform;

namespace cs {

class Collider;
class Rigidbody;
class HingeJoint;
class CharacterController;

class PhysicsWorld : public EngineModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    /// The world of the current engine (created on first use).
    static PhysicsWorld& Get() { return Engine::Current().GetModule<PhysicsWorld>(); }
    /// Null when the current engine has no physics yet.
    static PhysicsWorld* Find() { return Engine::HasCurrent() ? Engine::Current().FindModule<PhysicsWorld>() : nullptr; }

    void FixedStep(float dt) override;

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    int solverIterations() const { return solverIterations_; }
    void SetSolverIterations(int n);
    bool queriesHitTriggers = true;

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
    /// Sweeps the controller's capsule; false when nothing solid is hit before distance.
    bool SweepController(CharacterController* cc, const Vector3& from, const Vector3& direction, float distance,
                         float& hitDistance, Vector3& hitPoint, Vector3& hitNormal, Collider*& hitCollider);

    // Registration from the components.
    void ColliderEnabled(Collider* c);
    void ColliderDisabled(Collider* c);
    void ColliderDestroyed(Collider* c);
    void BodyEnabled(Rigidbody* b);
    void BodyDisabled(Rigidbody* b);
    void BodyChanged(Rigidbody* b);  ///< kinematic, mass or filter switches
    void JointEnabled(HingeJoint* j);
    void JointDisabled(HingeJoint* j);
    void ControllerMoved(CharacterController* cc);

    /// Live counts for diagnostics and tests.
    size_t bodyCount() const { return bodies_.size(); }
    size_t colliderCount() const { return colliders_.size(); }
    size_t contactCount() const { return contacts_.size(); }

    struct Impl;
    /// Filter used by the Bullet dispatcher and the queries.
    bool WantsContact(const btCollisionObject* a, const btCollisionObject* b) const;

private:
    struct Contact {
        uint64_t key = 0;
        Ref<Collider> a, b;
        bool trigger = false;
        Vector3 relativeVelocity;  ///< b's velocity minus a's
        Vector3 impulse;
        ContactPoint points[Collision::kMaxContacts];
        int pointCount = 0;
    };
    struct Event {
        enum Kind : uint8_t { Enter, Stay, Exit } kind;
        int contact;        ///< index into the list the event reads
        bool fromPrevious;  ///< exits read the previous list
    };

    void SyncToBullet();
    void SyncFromBullet();
    void RebuildBody(Rigidbody* b);
    void AddBodyToWorld(Rigidbody* b);
    void RemoveBodyFromWorld(Rigidbody* b);
    void MakeOwnObject(Collider* c, int kind);
    void DropOwnObject(Collider* c);
    void Attach(Collider* c);
    void Detach(Collider* c);
    void BuildJoint(HingeJoint* j);
    void DropJoint(HingeJoint* j);
    void GatherContacts();
    void DispatchEvents();
    void Deliver(const Contact& c, Event::Kind kind, bool sideA);
    Collider* ResolveCollider(const btCollisionObject* o, int childIndex) const;
    bool ObjectIgnored(const btCollisionObject* a, const btCollisionObject* b) const;
    bool QueryAccepts(const Collider* c, int layerMask, QueryTriggerInteraction q) const;
    Vector3 VelocityOf(const Collider* c) const;
    static Rigidbody* FindBodyFor(const Collider* c);

    std::unique_ptr<Impl> impl_;
    Vector3 gravity_{0, -9.81f, 0};
    int solverIterations_ = 6;
    uint32_t layerMatrix_[32];
    std::unordered_set<uint64_t> ignored_;
    std::vector<Collider*> colliders_;  ///< every registered collider with its own object
    std::vector<Rigidbody*> bodies_;
    std::vector<HingeJoint*> joints_;
    std::vector<Contact> contacts_, previous_;
    std::vector<Event> events_;
    std::vector<RaycastHit> rayScratch_;
    bool needsPrepare_ = true;
    bool stepping_ = false;
};

}  // namespace cs
