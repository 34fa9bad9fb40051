#pragma once
// Internal to the physics layer: what the world keeps for each component it simulates. The
// components hold a PhysicsHandle to their entry; only the world's parts create and change entries.
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsHandle.h"

namespace cs {

class Collider;
class Rigidbody;
class HingeJoint;
class CollisionFilter;
struct BodyState;

/// What a Bullet object stands for (its user index); its user pointer is the entry below.
enum class ObjectKind : int {
    None = 0,
    Static = 1,         ///< a solid collider without a body
    StaticTrigger = 2,  ///< a trigger without a body
    BodyTrigger = 3,    ///< a trigger following a body
    Controller = 4,     ///< a character controller's capsule
    Body = 5,           ///< a rigid body (compound of its solid colliders)
};
inline bool IsStaticKind(ObjectKind k) { return k == ObjectKind::Static || k == ObjectKind::StaticTrigger; }
inline bool IsTriggerKind(ObjectKind k) { return k == ObjectKind::StaticTrigger || k == ObjectKind::BodyTrigger; }
inline ObjectKind KindOf(const btCollisionObject* o) { return static_cast<ObjectKind>(o->getUserIndex()); }

/// One key per unordered pair of colliders (by their serials).
inline uint64_t ColliderPairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}

/// A collider's entry; one with an object of its own follows its transform's pose (a body trigger is
/// queued by its body instead).
struct ColliderState : PoseFollower {
    Collider* owner = nullptr;
    const CollisionFilter* filter = nullptr;  ///< the world's, for Bullet's context-free child callbacks
    BodyState* body = nullptr;                ///< the body this collider is a solid part of or follows
    std::unique_ptr<btCollisionShape> shape;  ///< user pointer: this entry
    std::unique_ptr<btCompoundShape> offsetShape;  ///< wraps shape when the centre is off the origin
    std::unique_ptr<btCollisionObject> object;     ///< own object (static, trigger, controller)
    ObjectKind kind = ObjectKind::None;            ///< of the own object; None for a compound child
    Vector3 syncedPosition;  ///< for a body trigger: relative to the body
    Quaternion syncedRotation;
    Vector3 syncedScale;
    uint32_t checkedVersion = 0;  ///< the transform's pose version when last compared with the synced pose
    /// For a body trigger: the body's pose it was last moved to follow, while followed holds.
    btTransform followedBody;
    bool followed = false;
    uint32_t listedAt = 0;  ///< the order it joined the own objects in: syncs keep that order
};

/// A body's entry, following its transform's pose.
struct BodyState : PoseFollower {
    Rigidbody* owner = nullptr;
    std::unique_ptr<btRigidBody> body;  ///< user pointer: this entry
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderState*> solids;    ///< compound children in index order
    std::vector<ColliderState*> triggers;  ///< triggers following the body
    bool inWorld = false;
    bool shapeDirty = true;
    Vector3 preStepVelocity;
    Vector3 accelerationForce;  ///< mass-independent continuous force of this step
    Vector3 syncedPosition;
    Quaternion syncedRotation;
    uint32_t checkedVersion = UINT32_MAX;  ///< the transform's worldVersion at the last look
    bool registered = true;  ///< false while the body is being taken apart
    uint32_t listedAt = 0;   ///< the order it joined the bodies in: syncs keep that order
};

struct JointState {
    HingeJoint* owner = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    BodyState* builtFor = nullptr;
    bool pending = true;  ///< waits for its bodies to enter the world
};

/// Empties an entry in place for its slot's next one.
template <class T>
void EmptyEntry(T& state) {
    std::destroy_at(&state);
    std::construct_at(&state);
}
/// A body's lists keep their memory for the slot's next body.
inline void EmptyEntry(BodyState& state) {
    std::vector<ColliderState*> solids = std::move(state.solids), triggers = std::move(state.triggers);
    solids.clear();
    triggers.clear();
    std::destroy_at(&state);
    std::construct_at(&state);
    state.solids = std::move(solids);
    state.triggers = std::move(triggers);
}

/// Readies an entry made ahead of its first use.
template <class T>
void PrepareEntry(T&) {}
/// Room for a body's usual colliders: a solid or two and a trigger.
inline void PrepareEntry(BodyState& state) {
    state.solids.reserve(2);
    state.triggers.reserve(2);
}

/// Entries by handle: a slot reused after removal gets a new serial (and the entry's memory again).
template <class T>
class StateTable {
public:
    PhysicsHandle Add() {
        uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& s = slots_[slot];
        if (!s.state) s.state = std::make_unique<T>();
        s.serial = nextSerial_++;
        return {slot, s.serial};
    }
    T* Get(PhysicsHandle h) const {
        if (!h || h.slot >= slots_.size() || slots_[h.slot].serial != h.serial) return nullptr;
        return slots_[h.slot].state.get();
    }
    void Remove(PhysicsHandle h) {
        if (!Get(h)) return;
        // The entry is emptied in place and its memory kept for the slot's next entry.
        EmptyEntry(*slots_[h.slot].state);
        slots_[h.slot].serial = 0;
        free_.push_back(h.slot);
    }
    /// Makes n entries ahead (taken in slot order, as new ones would be), so a world that stays
    /// within them adds entries without allocating.
    void Reserve(size_t n) {
        slots_.reserve(n);
        free_.reserve(n);
        const size_t made = slots_.size();
        for (size_t k = made; k < n; ++k) {
            slots_.push_back({std::make_unique<T>(), 0});
            PrepareEntry(*slots_.back().state);
        }
        free_.insert(free_.begin(), slots_.size() - made, 0);
        for (size_t k = 0; k < slots_.size() - made; ++k) free_[k] = static_cast<uint32_t>(slots_.size() - 1 - k);
    }

private:
    struct Slot {
        std::unique_ptr<T> state;
        uint32_t serial = 0;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    uint32_t nextSerial_ = 1;
};

}  // namespace cs
