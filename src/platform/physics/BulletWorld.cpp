#include "platform/physics/BulletWorld.h"

#include <algorithm>
#include <vector>

#include "platform/physics/BulletBridge.h"
#include "platform/physics/BulletMemoryPool.h"
#include "platform/physics/CollisionFilter.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/PhysicsTypes.h"

extern btScalar gDbvtMargin;  // Bullet's leaf margin (btDbvtBroadphase.cpp)

namespace cs {

namespace {

// Bullet allocates from the pool from before the first object any world makes.
[[maybe_unused]] const bool kPoolInstalled = (BulletMemoryPool::Install(), true);

float Combine(PhysicMaterialCombine a, PhysicMaterialCombine b, float x, float y) {
    const int mode = std::max(static_cast<int>(a), static_cast<int>(b));
    switch (static_cast<PhysicMaterialCombine>(mode)) {
        case PhysicMaterialCombine::Maximum: return std::max(x, y);
        case PhysicMaterialCombine::Multiply: return x * y;
        case PhysicMaterialCombine::Minimum: return std::min(x, y);
        default: return 0.5f * (x + y);
    }
}
PhysicMaterialCombine FrictionMode(const btCollisionObject* o) {
    return static_cast<PhysicMaterialCombine>(o->getUserIndex2() & 0xf);
}
PhysicMaterialCombine BounceMode(const btCollisionObject* o) {
    return static_cast<PhysicMaterialCombine>((o->getUserIndex2() >> 4) & 0xf);
}
btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return Combine(BounceMode(a), BounceMode(b), a->getRestitution(), b->getRestitution());
}
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return Combine(FrictionMode(a), FrictionMode(b), a->getFriction(), b->getFriction());
}

/// Bullet asks about the children of compound shapes pair by pair. Every shape of ours carries its
/// collider's entry, which names the filter of its world; a shape without one (a query's) passes.
bool ChildPairWanted(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* sa = static_cast<const ColliderState*>(a->getUserPointer());
    const auto* sb = static_cast<const ColliderState*>(b->getUserPointer());
    if (!sa || !sb || !sa->filter) return true;
    return sa->filter->WantsPair(*sa, *sb);
}

class FilteringDispatcher : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* config, const CollisionFilter& filter)
        : btCollisionDispatcher(config), filter_(filter) {
        setNearCallback(&Near);
    }

private:
    // Filters every pair each step; a pair that stops being wanted drops its contacts at once.
    static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
        auto& self = static_cast<FilteringDispatcher&>(d);
        const auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!self.filter_.WantsContact(a, b)) {
            if (pair.m_algorithm) {
                pair.m_algorithm->~btCollisionAlgorithm();
                d.freeCollisionAlgorithm(pair.m_algorithm);
                pair.m_algorithm = nullptr;
            }
            return;
        }
        btCollisionDispatcher::defaultNearCallback(pair, d, info);
    }
    const CollisionFilter& filter_;
};

template <class T>
void Unlink(T* item, T*& list) {
    if (item->links[0])
        item->links[0]->links[1] = item->links[1];
    else
        list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

template <class T>
void LinkFirst(T* item, T*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}

/// The broadphase pairs of a proxy whose leaf moved, as btDbvtBroadphase's tree collider makes them:
/// every other leaf of the tree whose box meets the proxy's leaf, the second child's side first.
void PairWithLeavesMeeting(btDbvtBroadphase& bp, const btDbvtNode* n, const btDbvtVolume& box, btDbvtProxy* proxy) {
    if (!Intersect(n->volume, box)) return;
    if (n->isinternal()) {
        PairWithLeavesMeeting(bp, n->childs[1], box, proxy);
        PairWithLeavesMeeting(bp, n->childs[0], box, proxy);
    } else if (n != proxy->leaf) {
        bp.m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(n->data), proxy);
        ++bp.m_newpairs;
    }
}

/// btDbvtBroadphase::setAabb as Bullet builds it (no false-update check), without its pair search:
/// true when the leaf moved in a way that may make new pairs, which the caller then looks for.
bool SetLeafBox(btDbvtBroadphase& bp, btDbvtProxy* proxy, const btVector3& lo, const btVector3& hi) {
    btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);  // the updates grow it by their margins
    bool pairsMayChange = false;
    if (proxy->stage == btDbvtBroadphase::STAGECOUNT) {  // from the fixed set back to the moving one
        bp.m_sets[1].remove(proxy->leaf);
        proxy->leaf = bp.m_sets[0].insert(box, proxy);
        pairsMayChange = true;
    } else {
        ++bp.m_updates_call;
        if (Intersect(proxy->leaf->volume, box)) {
            const btVector3 delta = lo - proxy->m_aabbMin;
            btVector3 velocity((proxy->m_aabbMax - proxy->m_aabbMin) / 2 * bp.m_prediction);
            for (int i = 0; i < 3; ++i)
                if (delta[i] < 0) velocity[i] = -velocity[i];
            if (bp.m_sets[0].update(proxy->leaf, box, velocity, gDbvtMargin)) {
                ++bp.m_updates_done;
                pairsMayChange = true;
            }
        } else {
            bp.m_sets[0].update(proxy->leaf, box);
            ++bp.m_updates_done;
            pairsMayChange = true;
        }
    }
    Unlink(proxy, bp.m_stageRoots[proxy->stage]);
    proxy->m_aabbMin = lo;
    proxy->m_aabbMax = hi;
    proxy->stage = bp.m_stageCurrent;
    LinkFirst(proxy, bp.m_stageRoots[bp.m_stageCurrent]);
    if (!pairsMayChange) return false;
    bp.m_needcleanup = true;
    return true;
}

/// The pairs of a proxy whose leaf moved, found in both trees as Bullet's broadphase finds them.
void FindPairsOf(btDbvtBroadphase& bp, btDbvtProxy* proxy) {
    const btDbvtVolume leaf = proxy->leaf->volume;
    if (bp.m_sets[1].m_root) PairWithLeavesMeeting(bp, bp.m_sets[1].m_root, leaf, proxy);
    if (bp.m_sets[0].m_root) PairWithLeavesMeeting(bp, bp.m_sets[0].m_root, leaf, proxy);
}

/// Bullet's world, its objects' boxes updated (by the step and by each move of ours) as Bullet updates
/// them, with these differences: a box still inside its broadphase leaf (most of them, each step: the
/// court, the resting balls, a capsule that moved a little) gets only the bookkeeping Bullet's
/// broadphase does for it (the call counted, the box kept, the proxy restaged), not the leaf's test
/// again; a static or kinematic object not moved since its last box keeps it; and the pairs of a leaf
/// that moved are looked for once at the next step, after every box is in place, not at each move: a
/// sync between steps moves leaves only, so its cost follows the objects that moved.
class SteppedWorld : public btDiscreteDynamicsWorld {
public:
    SteppedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                 btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
        pairsDue_.reserve(64);
    }

    void removeCollisionObject(btCollisionObject* o) override {
        ForgetPairsDue(o);
        btDiscreteDynamicsWorld::removeCollisionObject(o);
    }
    void removeRigidBody(btRigidBody* b) override {
        ForgetPairsDue(b);
        btDiscreteDynamicsWorld::removeRigidBody(b);
    }

    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); i++) {
            btCollisionObject* o = m_collisionObjects[i];
            if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
            // A static or kinematic object's box follows its pose and shape alone, which only we
            // change, and each change moves the object's update revision: one unchanged since its
            // last box keeps that box (only the step's bookkeeping of it is due).
            const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
            if (o->isStaticOrKinematicObject() && o->getUserIndex3() == o->getUpdateRevisionInternal())
                PlaceBox(o, proxy->m_aabbMin, proxy->m_aabbMax);
            else
                UpdateBounds(o);
        }
        // The pairs of every leaf that moved since the last step, in the order the leaves first moved,
        // before the broadphase's own pass of the step (which drops pairs whose leaves parted).
        auto& bp = static_cast<btDbvtBroadphase&>(*getBroadphase());
        for (btDbvtProxy* proxy : pairsDue_) FindPairsOf(bp, proxy);
        pairsDue_.clear();
    }

    void UpdateBounds(btCollisionObject* o) {
        // The box as btCollisionWorld::updateSingleAabb makes it: the contact threshold around the
        // shape, and a moving body's swept box over its predicted pose.
        btVector3 lo, hi;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
        const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        lo -= threshold;
        hi += threshold;
        if (getDispatchInfo().m_useContinuous && o->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
            !o->isStaticOrKinematicObject()) {
            btVector3 lo2, hi2;
            o->getCollisionShape()->getAabb(o->getInterpolationWorldTransform(), lo2, hi2);
            lo2 -= threshold;
            hi2 += threshold;
            lo.setMin(lo2);
            hi.setMax(hi2);
        }
        PlaceBox(o, lo, hi);
    }

    /// Puts the object's new box into the broadphase as Bullet's setAabb would.
    void PlaceBox(btCollisionObject* o, btVector3 lo, btVector3 hi) {
        auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
        auto* bp = static_cast<btDbvtBroadphase*>(getBroadphase());
        const bool sane = o->isStaticObject() || (hi - lo).length2() < btScalar(1e12);
        if (!sane) {
            btCollisionWorld::updateSingleAabb(o);  // Bullet's own handling of a runaway object
            return;
        }
        o->setUserIndex3(o->getUpdateRevisionInternal());
        if (proxy->stage == btDbvtBroadphase::STAGECOUNT || !proxy->leaf->volume.Contain(btDbvtVolume::FromMM(lo, hi))) {
            if (SetLeafBox(*bp, proxy, lo, hi) && std::find(pairsDue_.begin(), pairsDue_.end(), proxy) == pairsDue_.end())
                pairsDue_.push_back(proxy);
            return;
        }
        ++bp->m_updates_call;
        Unlink(proxy, bp->m_stageRoots[proxy->stage]);
        proxy->m_aabbMin = lo;
        proxy->m_aabbMax = hi;
        proxy->stage = bp->m_stageCurrent;
        LinkFirst(proxy, bp->m_stageRoots[bp->m_stageCurrent]);
    }

private:
    void ForgetPairsDue(const btCollisionObject* o) {
        if (const btBroadphaseProxy* proxy = o->getBroadphaseHandle()) std::erase(pairsDue_, proxy);
    }

    std::vector<btDbvtProxy*> pairsDue_;  ///< proxies whose leaves moved since the last step's pair search
};

/// The solver with its working arrays sized for a court's busiest step (the glass of a backboard
/// flying), so a step never grows them in play.
class ReservedSolver : public btSequentialImpulseConstraintSolver {
public:
    ReservedSolver() {
        // A court's busiest island holds about 16 bodies and 40 contacts.
        m_tmpSolverBodyPool.reserve(64);
        m_tmpSolverContactConstraintPool.reserve(128);
        m_tmpSolverNonContactConstraintPool.reserve(32);
        m_tmpSolverContactFrictionConstraintPool.reserve(128);
        m_orderTmpConstraintPool.reserve(128);
        m_orderNonContactConstraintPool.reserve(32);
        m_orderFrictionConstraintPool.reserve(128);
        m_tmpConstraintSizesPool.reserve(32);
    }
};

}  // namespace

struct BulletWorld::Impl {
    btDefaultCollisionConfiguration config;
    FilteringDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    ReservedSolver solver;
    SteppedWorld world;

    explicit Impl(const CollisionFilter& filter)
        : dispatcher(&config, filter), world(&dispatcher, &broadphase, &solver, &config) {}
};

BulletWorld::BulletWorld(const CollisionFilter& filter) : impl_(std::make_unique<Impl>(filter)) {
    // Bullet keeps these as process-wide hooks; ours are stateless and the same for every world.
    gCalculateCombinedRestitutionCallback = &CombinedRestitution;
    gCalculateCombinedFrictionCallback = &CombinedFriction;
    gCompoundChildShapePairCallback = &ChildPairWanted;
    gCompoundCompoundChildShapePairCallback = &ChildPairWanted;
    impl_->world.setGravity(ToBt(gravity_));
}

BulletWorld::~BulletWorld() = default;

btDiscreteDynamicsWorld& BulletWorld::world() { return impl_->world; }

void BulletWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    impl_->world.setGravity(ToBt(g));
}

void BulletWorld::SetSolverIterations(int n) { impl_->world.getSolverInfo().m_numIterations = n; }

void BulletWorld::AddObject(btCollisionObject* o, bool isStatic) {
    impl_->world.addCollisionObject(o, isStatic ? kStaticGroup : kMovingGroup, isStatic ? kMovingGroup : kAllGroups);
}

void BulletWorld::RemoveObject(btCollisionObject* o) { impl_->world.removeCollisionObject(o); }

void BulletWorld::AddBody(btRigidBody* b) {
    // Gravity is the body's own (on or off per body), not the world's.
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    impl_->world.addRigidBody(b, kMovingGroup, kAllGroups);
}

void BulletWorld::RemoveBody(btRigidBody* b) { impl_->world.removeRigidBody(b); }

void BulletWorld::AddConstraint(btTypedConstraint* c) { impl_->world.addConstraint(c, true); }

void BulletWorld::RemoveConstraint(btTypedConstraint* c) { impl_->world.removeConstraint(c); }

void BulletWorld::UpdateBounds(btCollisionObject* o) { impl_->world.UpdateBounds(o); }

void BulletWorld::Step(float dt) { impl_->world.stepSimulation(dt, 0, dt); }

void BulletWorld::ApplyMaterial(btCollisionObject* o, const PhysicMaterial& m) {
    o->setFriction(m.dynamicFriction);
    o->setRestitution(m.bounciness);
    o->setUserIndex2(static_cast<int>(m.frictionCombine) | (static_cast<int>(m.bounceCombine) << 4));
}

}  // namespace cs
