#include "platform/physics/PhysicsQueries.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CollisionFilter.h"
#include "platform/physics/PhysicsRegistry.h"
#include "platform/physics/Rigidbody.h"

namespace cs {

namespace {

constexpr float kMaxRayLength = 10000.0f;

struct RayCollector : btCollisionWorld::RayResultCallback {
    const PhysicsQueries* queries = nullptr;
    std::vector<RaycastHit>* hits = nullptr;
    float length = 0;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        RaycastHit h;
        h.collider = queries->Resolve(r.m_collisionObject, child);
        if (!h.collider) return 1.0f;
        btVector3 n = r.m_hitNormalLocal;
        if (!normalInWorldSpace) n = r.m_collisionObject->getWorldTransform().getBasis() * n;
        h.normal = FromBt(n).normalized();
        h.distance = r.m_hitFraction * length;
        hits->push_back(h);
        return 1.0f;  // keep collecting
    }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const PhysicsQueries* queries = nullptr;
    const btCollisionObject* query = nullptr;
    std::span<Collider*> out;
    int count = 0;
    int layerMask = 0;
    QueryTriggerInteraction q{};
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        if (cp.getDistance() > 0.0f || count >= static_cast<int>(out.size())) return 0;
        const bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = queries->Resolve(other, firstIsQuery ? i1 : i0);
        if (!c || !queries->Accepts(c, layerMask, q)) return 0;
        for (int k = 0; k < count; ++k)
            if (out[k] == c) return 0;
        out[count++] = c;
        return 0;
    }
};

/// The box of a collider without a body, with its transform in the world: the shape itself or the
/// single child of its centre offset. Null for other shapes.
const btBoxShape* BoxOf(const btCollisionObject* o, btTransform& world) {
    const btCollisionShape* shape = o->getCollisionShape();
    world = o->getWorldTransform();
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (compound->getNumChildShapes() != 1) return nullptr;
        world = world * compound->getChildTransform(0);
        shape = compound->getChildShape(0);
    }
    return shape->getShapeType() == BOX_SHAPE_PROXYTYPE ? static_cast<const btBoxShape*>(shape) : nullptr;
}

/// The upright capsule's sweep against a box whose top face looks straight up (the floors, the
/// court's blocks), where the answer is exact without Bullet's general time-of-impact search: a
/// capsule wholly above the top face cannot reach the box while it does not move down, and moving
/// down it first touches the face with its lowest point, where that point meets the face's flat part
/// (inside the rounding of the box's margin). Anything else is left to Bullet (Unknown).
enum class FaceSweep { Unknown, Miss, Hit };
FaceSweep SweepOntoTopFace(const btBoxShape& box, const btTransform& boxWorld, const btCapsuleShape& capsule,
                           const btVector3& from, const btVector3& direction, float distance, float& fraction,
                           btVector3& point, btVector3& normal) {
    const btMatrix3x3& basis = boxWorld.getBasis();
    const btVector3 up(basis[0][1], basis[1][1], basis[2][1]);  // the box's local y in the world
    if (up.y() < 1.0f - 1e-6f || capsule.getUpAxis() != 1) return FaceSweep::Unknown;
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btVector3 start = boxWorld.invXform(from);              // the capsule's centre in the box
    const btVector3 dir = basis.transpose() * direction;
    const float lowest = start.y() - capsule.getHalfHeight() - capsule.getRadius();
    const float above = lowest - half.y();
    if (above < 0.0f) return FaceSweep::Unknown;  // beside or in the box
    if (dir.y() >= 0.0f) return FaceSweep::Miss;
    const float travel = above / -dir.y();
    if (travel > distance) return FaceSweep::Miss;
    const btVector3 contact(start.x() + dir.x() * travel, half.y(), start.z() + dir.z() * travel);
    const float margin = box.getMargin();
    if (std::fabs(contact.x()) > half.x() - margin || std::fabs(contact.z()) > half.z() - margin)
        return FaceSweep::Unknown;  // an edge or a corner may be met first, or nothing
    fraction = travel / distance;
    point = boxWorld(contact);
    normal = up;
    return FaceSweep::Hit;
}

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    const PhysicsQueries* queries = nullptr;
    const CharacterController* self = nullptr;
    const btCollisionObject* selfObject = nullptr;
    const btCapsuleShape* capsule = nullptr;  ///< the swept shape, when it is the controller's capsule
    btVector3 from, direction;
    float distance = 0.0f;
    Collider* hit = nullptr;
    btVector3 point, normal;
    /// Whether the controller may be stopped by this collider at all (its layer, ignores, body).
    bool Hittable(const Collider* c) const {
        if (!c) return false;
        const Rigidbody* b = c->attachedRigidbody();
        if (b && !b->detectCollisions()) return false;
        const CollisionFilter& f = queries->filter();
        return f.LayersCollide(self->gameObject()->layer(), c->gameObject()->layer()) && !f.IsIgnored(self, c);
    }
    // Skips the controller's own capsule, triggers and objects none of whose colliders it may hit
    // before any narrow-phase work.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == selfObject || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        if (!ConvexResultCallback::needsCollision(proxy)) return false;
        if (KindOf(o) != ObjectKind::Body) {
            Collider* c = queries->Resolve(o, 0);
            if (!Hittable(c)) return false;
            // The query is const to Bullet; the exact sweep keeps its hit in this collector.
            return !capsule || !const_cast<SweepCollector*>(this)->SweptExactly(o, c);
        }
        for (const ColliderState* part : static_cast<const BodyState*>(o->getUserPointer())->solids)
            if (Hittable(part->owner)) return true;
        return false;
    }
    /// Sweeps against a box's top face here when the answer is exact (see SweepOntoTopFace), keeping
    /// the hit as addSingleResult would; false leaves the object to Bullet.
    bool SweptExactly(const btCollisionObject* o, Collider* c) {
        btTransform boxWorld;
        const btBoxShape* box = BoxOf(o, boxWorld);
        if (!box) return false;
        float fraction = 1.0f;
        btVector3 p, n;
        switch (SweepOntoTopFace(*box, boxWorld, *capsule, from, direction, distance, fraction, p, n)) {
            case FaceSweep::Unknown: return false;
            case FaceSweep::Miss: return true;
            case FaceSweep::Hit: break;
        }
        if (n.dot(direction) >= -1e-4f || fraction > m_closestHitFraction) return true;  // as addSingleResult
        m_closestHitFraction = fraction;
        hit = c;
        point = p;
        normal = n;
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* o = r.m_hitCollisionObject;
        if (o == selfObject || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return 1.0f;
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* c = queries->Resolve(o, child);
        if (!Hittable(c)) return 1.0f;
        btVector3 n = r.m_hitNormalLocal;
        if (!normalInWorldSpace) n = o->getWorldTransform().getBasis() * n;
        if (n.dot(direction) >= -1e-4f) return 1.0f;  // moving away or along it
        if (r.m_hitFraction > m_closestHitFraction) return 1.0f;
        m_closestHitFraction = r.m_hitFraction;
        hit = c;
        point = r.m_hitPointLocal;
        normal = n.normalized();
        return r.m_hitFraction;
    }
};

/// Hands the sweep each broadphase leaf the swept box of the shape meets, as Bullet's convex sweep
/// does for the leaves its ray walk meets: both walk each tree depth first, second child first, so
/// the leaves come in the same order, and the box's extra leaves lie clear of the swept shape.
struct SweptBoxWalk {
    const btConvexShape* shape = nullptr;
    const btTransform* from = nullptr;
    const btTransform* to = nullptr;
    btCollisionWorld::ConvexResultCallback* cb = nullptr;
    btDbvtVolume box;
    void Walk(const btDbvtNode* n) {
        if (!Intersect(n->volume, box)) return;
        if (n->isinternal()) {
            Walk(n->childs[1]);
            Walk(n->childs[0]);
            return;
        }
        if (cb->m_closestHitFraction == 0.0f) return;  // a sweep that starts in contact ends there
        auto* proxy = static_cast<btBroadphaseProxy*>(n->data);
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!cb->needsCollision(o->getBroadphaseHandle())) return;
        btCollisionWorld::objectQuerySingle(shape, *from, *to, o, o->getCollisionShape(), o->getWorldTransform(), *cb,
                                            0.0f);
    }
};

}  // namespace

PhysicsQueries::PhysicsQueries(BulletWorld& bullet, const PhysicsRegistry& registry, const CollisionFilter& filter)
    : bullet_(bullet), registry_(registry), filter_(filter) {
    rayScratch_.reserve(256);
    broadphase_ = dynamic_cast<btDbvtBroadphase*>(bullet_.world().getBroadphase());
}

Collider* PhysicsQueries::Resolve(const btCollisionObject* o, int childIndex) const {
    return registry_.ResolveCollider(o, childIndex);
}

bool PhysicsQueries::Accepts(const Collider* c, int layerMask, QueryTriggerInteraction q) const {
    if (!c || !c->isActiveAndEnabled()) return false;
    if (!((static_cast<uint32_t>(layerMask) >> c->gameObject()->layer()) & 1u)) return false;
    if (c->isTrigger()) {
        const bool hitTriggers = q == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers : q == QueryTriggerInteraction::Collide;
        if (!hitTriggers) return false;
    }
    return true;
}

int PhysicsQueries::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                            QueryTriggerInteraction q, std::span<RaycastHit> out) {
    const Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return 0;
    const float length = std::min(maxDistance, kMaxRayLength);
    rayScratch_.clear();
    RayCollector cb;
    cb.queries = this;
    cb.hits = &rayScratch_;
    cb.length = length;
    cb.m_collisionFilterGroup = BulletWorld::kAllGroups;
    cb.m_collisionFilterMask = BulletWorld::kAllGroups;
    bullet_.world().rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    // Drop rejected colliders and those holding the origin, then keep each collider's nearest hit.
    std::erase_if(rayScratch_, [&](const RaycastHit& h) {
        return !Accepts(h.collider.get(), layerMask, q) || h.collider->ContainsPoint(origin);
    });
    std::sort(rayScratch_.begin(), rayScratch_.end(),
              [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    int count = 0;
    for (size_t i = 0; i < rayScratch_.size() && count < static_cast<int>(out.size()); ++i) {
        RaycastHit& h = rayScratch_[i];
        bool seen = false;
        for (int k = 0; k < count && !seen; ++k) seen = out[k].collider == h.collider;
        if (seen) continue;
        h.point = origin + dir * h.distance;
        out[count++] = h;
    }
    return count;
}

int PhysicsQueries::Overlap(const Vector3& start, const Vector3& end, float radius, int layerMask,
                            QueryTriggerInteraction q, std::span<Collider*> out, bool stopAtFirst) {
    if (!(radius > 0.0f) || out.empty()) return 0;
    const Vector3 axis = end - start;
    const float length = axis.magnitude();
    btCollisionObject& o = queryObject_;
    if (length < 1e-5f) {
        querySphere_.emplace(radius);
        o.setCollisionShape(&*querySphere_);
        o.setWorldTransform(ToBt(start, Quaternion::identity()));
    } else {
        queryCapsule_.emplace(radius, length);
        o.setCollisionShape(&*queryCapsule_);
        o.setWorldTransform(ToBt((start + end) * 0.5f, Quaternion::FromToRotation(Vector3::up(), axis / length)));
    }
    OverlapCollector cb;
    cb.queries = this;
    cb.query = &o;
    cb.out = stopAtFirst ? out.first(1) : out;
    cb.layerMask = layerMask;
    cb.q = q;
    cb.m_collisionFilterGroup = BulletWorld::kAllGroups;
    cb.m_collisionFilterMask = BulletWorld::kAllGroups;
    bullet_.world().contactTest(&o, cb);
    o.setCollisionShape(nullptr);
    return cb.count;
}

bool PhysicsQueries::SweepController(const ColliderState& cc, const Vector3& from, const Vector3& direction,
                                     float distance, float& hitDistance, Vector3& hitPoint, Vector3& hitNormal,
                                     Collider*& hitCollider) const {
    // By Bullet's shape type and the component's type record: RTTI casts cost more than the walk.
    btCollisionShape* any = cc.shape.get();
    auto* shape = any && any->isConvex() ? static_cast<btConvexShape*>(any) : nullptr;
    const bool isController = cc.owner && cc.owner->Type().IsA(CharacterController::StaticType());
    auto* self = isController ? static_cast<const CharacterController*>(cc.owner) : nullptr;
    if (!shape || !self || distance <= 1e-6f) return false;
    SweepCollector cb;
    cb.queries = this;
    cb.self = self;
    cb.selfObject = cc.object.get();
    cb.direction = ToBt(direction);
    cb.from = ToBt(from);
    cb.distance = distance;
    if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) cb.capsule = static_cast<const btCapsuleShape*>(shape);
    cb.m_collisionFilterGroup = BulletWorld::kAllGroups;
    cb.m_collisionFilterMask = BulletWorld::kAllGroups;
    const btTransform a = ToBt(from, Quaternion::identity());
    const btTransform b = ToBt(from + direction * distance, Quaternion::identity());
    if (broadphase_) {
        // Bullet's convexSweepTest with a walk of the broadphase trees by the swept box in place of
        // its ray walk, which costs more for each node it passes. Both ends keep the identity
        // rotation, so the shape's temporal box (no turn, no motion) is its box at the origin.
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 sweptLo = a.getOrigin(), sweptHi = a.getOrigin();
        sweptLo.setMin(b.getOrigin());
        sweptHi.setMax(b.getOrigin());
        SweptBoxWalk walk;
        walk.shape = shape;
        walk.from = &a;
        walk.to = &b;
        walk.cb = &cb;
        walk.box = btDbvtVolume::FromMM(sweptLo + lo, sweptHi + hi);
        for (const btDbvt& tree : broadphase_->m_sets)
            if (tree.m_root) walk.Walk(tree.m_root);
    } else {
        bullet_.world().convexSweepTest(shape, a, b, cb, 0.0f);
    }
    if (!cb.hit) return false;
    hitDistance = cb.m_closestHitFraction * distance;
    hitPoint = FromBt(cb.point);
    hitNormal = FromBt(cb.normal);
    hitCollider = cb.hit;
    return true;
}

}  // namespace cs
