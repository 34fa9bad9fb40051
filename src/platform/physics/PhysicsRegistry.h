#pragma once
// Internal to the physics layer: the world's entries for colliders, bodies and joints, how they
// become Bullet objects (own objects, compound children of a body, constraints), and keeping
// Bullet and the transforms in step with each other.
#include <vector>

#include "platform/physics/PhysicsState.h"

namespace cs {

class BulletWorld;
class CollisionFilter;

class PhysicsRegistry {
public:
    PhysicsRegistry(BulletWorld& bullet, const CollisionFilter& filter);
    ~PhysicsRegistry();
    PhysicsRegistry(const PhysicsRegistry&) = delete;
    PhysicsRegistry& operator=(const PhysicsRegistry&) = delete;

    PhysicsHandle AddCollider(Collider* c);
    void RemoveCollider(PhysicsHandle h);
    ColliderState* collider(PhysicsHandle h) const { return colliders_.Get(h); }
    /// The entry of a collider of this world, or null.
    ColliderState* StateOf(const Collider* c) const;

    PhysicsHandle AddBody(Rigidbody* b);
    void RemoveBody(PhysicsHandle h);
    BodyState* body(PhysicsHandle h) const { return bodies_.Get(h); }
    BodyState* StateOf(const Rigidbody* b) const;
    /// Mass, gravity, damping and frozen axes from the body's settings (kinematic too).
    void ApplyBodySettings(BodyState& b);
    /// Re-enters the body so Bullet sees a kinematic switch.
    void KinematicChanged(BodyState& b);
    void ApplyGravityToBodies();
    /// Wakes the body the collider belongs to (when it has one), or every body.
    void WakeBodyOf(const Collider* c);
    void WakeAllBodies();

    PhysicsHandle AddJoint(HingeJoint* j);
    void RemoveJoint(PhysicsHandle h);
    JointState* joint(PhysicsHandle h) const { return joints_.Get(h); }

    /// Applies pending shape rebuilds and joints, then moves Bullet objects whose transforms changed.
    void Prepare();
    /// Before a step: remembers velocities for contacts and applies mass-independent forces.
    void BeforeStep();
    /// After a step: writes dynamic bodies back to their transforms; body triggers follow.
    void SyncFromBullet();
    void ControllerMoved(ColliderState& cc);

    /// The collider behind a Bullet object (a body's solid by child index).
    Collider* ResolveCollider(const btCollisionObject* o, int childIndex) const;
    /// Velocity of the collider's body before this step (a controller's own velocity).
    Vector3 VelocityOf(const Collider* c) const;
    Bounds BoundsOf(const ColliderState& c) const;

    size_t bodyCount() const { return bodyList_.size(); }
    size_t ownObjectCount() const { return ownObjects_.size(); }
    /// The entries the syncs into Bullet have looked at, all told.
    uint64_t syncedEntryCount() const { return syncedEntries_; }

private:
    BodyState* FindBodyFor(const Collider& c) const;
    void Attach(ColliderState& c);
    void AttachTo(ColliderState& c, BodyState* body);
    void Detach(ColliderState& c);
    void MakeOwnObject(ColliderState& c, ObjectKind kind);
    void DropOwnObject(ColliderState& c);
    void AddBodyToWorld(BodyState& b);
    void RemoveBodyFromWorld(BodyState& b);
    void RebuildBody(BodyState& b);
    void BuildJoint(JointState& j);
    void DropJoint(JointState& j);
    void SyncToBullet();
    void SyncBody(BodyState& b);
    void SyncObject(ColliderState& c);
    /// Lists the entry with its queue's followers, and its transform's moves on that queue.
    void Follow(PoseFollower& f, Transform* t, std::vector<PoseFollower*>& queue);
    void Unfollow(PoseFollower& f, Transform* t);
    /// Puts a body's triggers on the objects' queue (the body's pose changed).
    void QueueTriggersOf(const BodyState& b);
    /// Wakes the sleeping bodies whose boxes touch the object's (before it moves or goes).
    void WakeBodiesTouching(const btCollisionObject& o);
    void FollowBody(ColliderState& trigger);

    BulletWorld& bullet_;
    const CollisionFilter& filter_;
    StateTable<ColliderState> colliders_;
    StateTable<BodyState> bodies_;
    StateTable<JointState> joints_;
    std::vector<ColliderState*> ownObjects_;  ///< colliders with an object of their own
    std::vector<ColliderState*> bodyTriggers_;  ///< the own objects that follow a body
    std::vector<BodyState*> bodyList_;
    /// Entries whose poses may have changed since the last sync, by their transforms' moves (and
    /// for body triggers, their bodies'): a sync touches these alone, in the order of the lists above.
    std::vector<PoseFollower*> movedBodies_;
    std::vector<PoseFollower*> movedObjects_;
    uint32_t nextListing_ = 0;
    uint64_t syncedEntries_ = 0;
    std::vector<JointState*> jointList_;
    std::vector<Collider*> collidersBelow_;  ///< AddBody's list of the colliders under a body, kept
    bool needsPrepare_ = true;
};

}  // namespace cs
