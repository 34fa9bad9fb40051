#include "platform/physics/PhysicsQueries.h"

#include <algorithm>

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

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    const PhysicsQueries* queries = nullptr;
    const CharacterController* self = nullptr;
    const btCollisionObject* selfObject = nullptr;
    btVector3 direction;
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
        if (KindOf(o) != ObjectKind::Body) return Hittable(queries->Resolve(o, 0));
        for (const ColliderState* part : static_cast<const BodyState*>(o->getUserPointer())->solids)
            if (Hittable(part->owner)) return true;
        return false;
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

}  // namespace

PhysicsQueries::PhysicsQueries(BulletWorld& bullet, const PhysicsRegistry& registry, const CollisionFilter& filter)
    : bullet_(bullet), registry_(registry), filter_(filter) {
    rayScratch_.reserve(256);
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
    auto* shape = dynamic_cast<btConvexShape*>(cc.shape.get());
    auto* self = dynamic_cast<const CharacterController*>(cc.owner);
    if (!shape || !self || distance <= 1e-6f) return false;
    SweepCollector cb;
    cb.queries = this;
    cb.self = self;
    cb.selfObject = cc.object.get();
    cb.direction = ToBt(direction);
    cb.m_collisionFilterGroup = BulletWorld::kAllGroups;
    cb.m_collisionFilterMask = BulletWorld::kAllGroups;
    const btTransform a = ToBt(from, Quaternion::identity());
    const btTransform b = ToBt(from + direction * distance, Quaternion::identity());
    bullet_.world().convexSweepTest(shape, a, b, cb, 0.0f);
    if (!cb.hit) return false;
    hitDistance = cb.m_closestHitFraction * distance;
    hitPoint = FromBt(cb.point);
    hitNormal = FromBt(cb.normal);
    hitCollider = cb.hit;
    return true;
}

}  // namespace cs
