#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <optional>

#include "platform/physics/BulletBridge.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"

namespace cs {

namespace {

constexpr short kStaticGroup = 2;
constexpr short kMovingGroup = 1;
constexpr float kTouchDistance = 0.01f;  ///< contact points further apart than this do not count as touching
constexpr float kMaxRayLength = 10000.0f;

uint64_t PairKey(const Collider* a, const Collider* b) {
    uint64_t x = a->serial(), y = b->serial();
    if (x > y) std::swap(x, y);
    return (x << 32) | y;
}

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

void ApplyMaterial(btCollisionObject* o, const PhysicMaterial& m) {
    o->setFriction(m.dynamicFriction);
    o->setRestitution(m.bounciness);
    o->setUserIndex2(static_cast<int>(m.frictionCombine) | (static_cast<int>(m.bounceCombine) << 4));
}

/// The world stepping now: compound children are filtered against its ignore pairs.
PhysicsWorld* gSteppingWorld = nullptr;

bool ChildPairWanted(const btCollisionShape* a, const btCollisionShape* b) {
    if (!gSteppingWorld) return true;
    auto* ca = static_cast<Component*>(a->getUserPointer());
    auto* cb = static_cast<Component*>(b->getUserPointer());
    if (!ca || !cb) return true;
    return !gSteppingWorld->IsIgnored(static_cast<Collider*>(ca), static_cast<Collider*>(cb));
}

bool IsStaticKind(int kind) { return kind == kStaticKind || kind == kStaticTriggerKind; }
bool IsTriggerKind(int kind) { return kind == kStaticTriggerKind || kind == kBodyTriggerKind; }

}  // namespace

// ---------------------------------------------------------------- Bullet plumbing

class PhysicsDispatcher : public btCollisionDispatcher {
public:
    PhysicsDispatcher(btCollisionConfiguration* config, PhysicsWorld* owner) : btCollisionDispatcher(config), owner_(owner) {
        setNearCallback(&Near);
    }

private:
    // Filters every pair each step; a pair that stops being wanted drops its contacts at once.
    static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
        auto& self = static_cast<PhysicsDispatcher&>(d);
        const auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!self.owner_->WantsContact(a, b)) {
            if (pair.m_algorithm) {
                pair.m_algorithm->~btCollisionAlgorithm();
                d.freeCollisionAlgorithm(pair.m_algorithm);
                pair.m_algorithm = nullptr;
            }
            return;
        }
        btCollisionDispatcher::defaultNearCallback(pair, d, info);
    }
    PhysicsWorld* owner_;
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    PhysicsDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btCollisionObject queryObject;
    std::optional<btCapsuleShape> queryCapsule;
    std::optional<btSphereShape> querySphere;

    explicit Impl(PhysicsWorld* owner)
        : dispatcher(&config, owner), world(&dispatcher, &broadphase, &solver, &config) {}
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(this)) {
    for (uint32_t& row : layerMatrix_) row = 0xffffffffu;
    gCalculateCombinedRestitutionCallback = &CombinedRestitution;
    gCalculateCombinedFrictionCallback = &CombinedFriction;
    gCompoundChildShapePairCallback = &ChildPairWanted;
    gCompoundCompoundChildShapePairCallback = &ChildPairWanted;
    impl_->world.setGravity(ToBt(gravity_));
    impl_->world.getSolverInfo().m_numIterations = solverIterations_;
    colliders_.reserve(256);
    bodies_.reserve(128);
    contacts_.reserve(256);
    previous_.reserve(256);
    events_.reserve(512);
    rayScratch_.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
    // Components unregister before the world goes; anything left is only detached from Bullet.
    for (HingeJoint* j : joints_) DropJoint(j);
    for (Rigidbody* b : bodies_) RemoveBodyFromWorld(b);
    for (Collider* c : colliders_)
        if (c->object_) impl_->world.removeCollisionObject(c->object_.get());
}

// ---------------------------------------------------------------- settings

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    impl_->world.setGravity(ToBt(g));
    for (Rigidbody* b : bodies_) b->ApplyMassProperties();
}

void PhysicsWorld::SetSolverIterations(int n) {
    solverIterations_ = std::max(1, n);
    impl_->world.getSolverInfo().m_numIterations = solverIterations_;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (collide) {
        layerMatrix_[a] |= 1u << b;
        layerMatrix_[b] |= 1u << a;
    } else {
        layerMatrix_[a] &= ~(1u << b);
        layerMatrix_[b] &= ~(1u << a);
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (layerMatrix_[a] >> b) & 1u;
}

void PhysicsWorld::SetIgnored(const Collider* a, const Collider* b, bool ignore) {
    if (!a || !b || a == b) return;
    if (ignore)
        ignored_.insert(PairKey(a, b));
    else
        ignored_.erase(PairKey(a, b));
}

bool PhysicsWorld::IsIgnored(const Collider* a, const Collider* b) const {
    return !ignored_.empty() && ignored_.count(PairKey(a, b)) != 0;
}

// ---------------------------------------------------------------- filtering

namespace {
struct ObjectView {
    int kind = 0;
    Collider* collider = nullptr;  // single collider kinds
    const Rigidbody* body = nullptr;     // body kind, or the body a trigger follows
};
ObjectView View(const btCollisionObject* o) {
    ObjectView v;
    v.kind = o->getUserIndex();
    if (v.kind == kBodyKind) {
        v.body = static_cast<const Rigidbody*>(static_cast<Component*>(o->getUserPointer()));
    } else {
        v.collider = static_cast<Collider*>(static_cast<Component*>(o->getUserPointer()));
        if (v.kind == kBodyTriggerKind) v.body = v.collider->attachedRigidbody();
    }
    return v;
}
int LayerOf(const ObjectView& v) {
    return v.kind == kBodyKind ? v.body->gameObject()->layer() : v.collider->gameObject()->layer();
}
}  // namespace

bool PhysicsWorld::WantsContact(const btCollisionObject* a, const btCollisionObject* b) const {
    const ObjectView va = View(a), vb = View(b);
    if (va.kind <= 0 || vb.kind <= 0) return false;
    if (va.body && va.body == vb.body) return false;  // a body never touches its own triggers
    if (va.body && !va.body->detectCollisions()) return false;
    if (vb.body && !vb.body->detectCollisions()) return false;
    if (va.kind == kControllerKind && !static_cast<const CharacterController*>(va.collider)->detectCollisions) return false;
    if (vb.kind == kControllerKind && !static_cast<const CharacterController*>(vb.collider)->detectCollisions) return false;
    if (IsTriggerKind(va.kind) || IsTriggerKind(vb.kind)) {
        if (IsStaticKind(va.kind) && IsStaticKind(vb.kind)) return false;
    } else {
        const bool dynA = va.kind == kBodyKind && !va.body->isKinematic();
        const bool dynB = vb.kind == kBodyKind && !vb.body->isKinematic();
        if (!dynA && !dynB) return false;
    }
    if (!LayersCollide(LayerOf(va), LayerOf(vb))) return false;
    return !ObjectIgnored(a, b);
}

bool PhysicsWorld::ObjectIgnored(const btCollisionObject* a, const btCollisionObject* b) const {
    if (ignored_.empty()) return false;
    const ObjectView va = View(a), vb = View(b);
    std::span<Collider* const> la = va.kind == kBodyKind ? std::span<Collider* const>(va.body->solids_)
                                                        : std::span<Collider* const>(&va.collider, 1);
    std::span<Collider* const> lb = vb.kind == kBodyKind ? std::span<Collider* const>(vb.body->solids_)
                                                        : std::span<Collider* const>(&vb.collider, 1);
    if (la.empty() || lb.empty()) return false;
    for (const Collider* x : la)
        for (const Collider* y : lb)
            if (!IsIgnored(x, y)) return false;
    return true;
}

Collider* PhysicsWorld::ResolveCollider(const btCollisionObject* o, int childIndex) const {
    const int kind = o->getUserIndex();
    if (kind <= 0) return nullptr;
    Component* owner = static_cast<Component*>(o->getUserPointer());
    if (kind != kBodyKind) return static_cast<Collider*>(owner);
    const auto* body = static_cast<const Rigidbody*>(owner);
    if (body->solids_.empty()) return nullptr;
    if (childIndex < 0 || childIndex >= static_cast<int>(body->solids_.size())) childIndex = 0;
    return body->solids_[childIndex];
}

// ---------------------------------------------------------------- registration

Rigidbody* PhysicsWorld::FindBodyFor(const Collider* c) {
    for (Transform* t = c->transform(); t; t = t->parent())
        if (Rigidbody* b = t->gameObject()->GetComponent<Rigidbody>()) return b->registered_ ? b : nullptr;
    return nullptr;
}

void PhysicsWorld::ColliderEnabled(Collider* c) {
    if (c->registered_) return;
    c->registered_ = true;
    Attach(c);
}

void PhysicsWorld::ColliderDisabled(Collider* c) {
    if (!c->registered_) return;
    Detach(c);
    c->registered_ = false;
}

void PhysicsWorld::ColliderDestroyed(Collider* c) {
    ColliderDisabled(c);
    if (ignored_.empty()) return;
    const uint64_t s = c->serial();
    std::erase_if(ignored_, [s](uint64_t k) { return (k >> 32) == s || (k & 0xffffffffu) == s; });
}

void PhysicsWorld::Attach(Collider* c) {
    const Vector3 scale = c->transform()->lossyScale();
    c->syncedScale_ = scale;
    if (dynamic_cast<CharacterController*>(c)) {
        MakeOwnObject(c, kControllerKind);
        return;
    }
    Rigidbody* body = FindBodyFor(c);
    if (body && !c->isTrigger()) {
        c->body_ = body;
        c->shape_ = c->BuildShape(scale);
        c->shape_->setUserPointer(static_cast<Component*>(c));
        body->solids_.push_back(c);
        body->shapeDirty_ = true;
        needsPrepare_ = true;
        return;
    }
    if (body) {
        c->body_ = body;
        body->triggers_.push_back(c);
        MakeOwnObject(c, kBodyTriggerKind);
        return;
    }
    MakeOwnObject(c, c->isTrigger() ? kStaticTriggerKind : kStaticKind);
}

void PhysicsWorld::Detach(Collider* c) {
    if (c->object_) {
        DropOwnObject(c);
    } else if (c->body_) {
        std::erase(c->body_->solids_, c);
        c->body_->shapeDirty_ = true;
        needsPrepare_ = true;
        // The compound still points at this collider's shape: rebuild before the shape goes.
        RebuildBody(c->body_);
    }
    if (c->body_) std::erase(c->body_->triggers_, c);
    c->body_ = nullptr;
    c->shape_.reset();
}

void PhysicsWorld::MakeOwnObject(Collider* c, int kind) {
    Transform* t = c->transform();
    const Vector3 scale = c->syncedScale_;
    c->shape_ = c->BuildShape(scale);
    c->shape_->setUserPointer(static_cast<Component*>(c));
    btCollisionShape* shape = c->shape_.get();
    const Vector3 offset = Vector3::Scale(c->ShapeCenter(), scale);
    if (offset.sqrMagnitude() > 0.0f) {
        c->offsetShape_ = std::make_unique<btCompoundShape>(false, 1);
        c->offsetShape_->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(offset)), shape);
        c->offsetShape_->setUserPointer(static_cast<Component*>(c));
        shape = c->offsetShape_.get();
    }
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    int flags = o->getCollisionFlags();
    if (IsTriggerKind(kind)) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= IsStaticKind(kind) ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    o->setCollisionFlags(flags);
    o->setActivationState(DISABLE_DEACTIVATION);
    o->setUserPointer(static_cast<Component*>(c));
    o->setUserIndex(kind);
    ApplyMaterial(o.get(), c->material());
    c->objectKind_ = kind;
    c->syncedPosition_ = t->position();
    c->syncedRotation_ = t->rotation();
    c->object_ = std::move(o);
    if (kind == kBodyTriggerKind) {
        // Keep the pose relative to the body; the world pose follows it each step.
        Transform* bt = c->body_->transform();
        const Quaternion inv = bt->rotation().inverse();
        c->syncedPosition_ = inv * (t->position() - bt->position());
        c->syncedRotation_ = inv * t->rotation();
        c->object_->setWorldTransform(ToBt(bt->position(), bt->rotation()) * ToBt(c->syncedPosition_, c->syncedRotation_));
    } else if (kind == kControllerKind) {
        c->object_->setWorldTransform(ToBt(t->position(), Quaternion::identity()));
    } else {
        c->object_->setWorldTransform(ToBt(t->position(), t->rotation()));
    }
    const bool isStatic = IsStaticKind(kind);
    impl_->world.addCollisionObject(c->object_.get(), isStatic ? kStaticGroup : kMovingGroup,
                                    isStatic ? kMovingGroup : (kStaticGroup | kMovingGroup));
    colliders_.push_back(c);
}

void PhysicsWorld::DropOwnObject(Collider* c) {
    impl_->world.removeCollisionObject(c->object_.get());
    c->object_.reset();
    c->offsetShape_.reset();
    c->objectKind_ = 0;
    std::erase(colliders_, c);
}

void PhysicsWorld::BodyEnabled(Rigidbody* b) {
    if (b->registered_) return;
    b->registered_ = true;
    b->compound_ = std::make_unique<btCompoundShape>(true, 4);
    btRigidBody::btRigidBodyConstructionInfo info(b->mass_, nullptr, b->compound_.get());
    b->body_ = std::make_unique<btRigidBody>(info);
    b->body_->setUserPointer(static_cast<Component*>(b));
    b->body_->setUserIndex(kBodyKind);
    b->body_->setActivationState(DISABLE_DEACTIVATION);
    Transform* t = b->transform();
    b->syncedPosition_ = t->position();
    b->syncedRotation_ = t->rotation();
    b->body_->setWorldTransform(ToBt(b->syncedPosition_, b->syncedRotation_));
    b->body_->setInterpolationWorldTransform(b->body_->getWorldTransform());
    bodies_.push_back(b);
    // Claim the colliders below that now belong to this body.
    std::vector<Collider*> below;
    b->gameObject()->GetComponentsInChildren(below);
    for (Collider* c : below) {
        if (!c->registered_ || FindBodyFor(c) != b || c->body_ == b || dynamic_cast<CharacterController*>(c)) continue;
        Detach(c);
        Attach(c);
    }
    b->shapeDirty_ = true;
    needsPrepare_ = true;
}

void PhysicsWorld::BodyDisabled(Rigidbody* b) {
    if (!b->registered_) return;
    for (HingeJoint* j : joints_)
        if (j->builtFor_ == b || j->connectedBody.get() == b) {
            DropJoint(j);
            j->pending_ = true;
        }
    b->registered_ = false;
    RemoveBodyFromWorld(b);
    std::erase(bodies_, b);
    std::vector<Collider*> owned = b->solids_;
    owned.insert(owned.end(), b->triggers_.begin(), b->triggers_.end());
    for (Collider* c : owned) {
        Detach(c);
        Attach(c);  // static now, or part of an outer body
    }
    b->body_.reset();
    b->compound_.reset();
    b->solids_.clear();
    b->triggers_.clear();
}

void PhysicsWorld::BodyChanged(Rigidbody* b) {
    if (!b->body_) return;
    const bool was = b->inWorld_;
    if (was) RemoveBodyFromWorld(b);
    b->ApplyMassProperties();
    if (was) AddBodyToWorld(b);
}

void PhysicsWorld::AddBodyToWorld(Rigidbody* b) {
    if (b->inWorld_ || !b->body_) return;
    b->body_->setFlags(b->body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    impl_->world.addRigidBody(b->body_.get(), kMovingGroup, kStaticGroup | kMovingGroup);
    b->inWorld_ = true;
    b->ApplyMassProperties();
}

void PhysicsWorld::RemoveBodyFromWorld(Rigidbody* b) {
    if (!b->inWorld_) return;
    impl_->world.removeRigidBody(b->body_.get());
    b->inWorld_ = false;
}

void PhysicsWorld::RebuildBody(Rigidbody* b) {
    if (!b->body_) return;
    const bool was = b->inWorld_;
    if (was) RemoveBodyFromWorld(b);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b->solids_.size()) + 1);
    Transform* bt = b->transform();
    const Quaternion inv = bt->rotation().inverse();
    const Vector3 bodyPos = bt->position();
    for (Collider* c : b->solids_) {
        Transform* ct = c->transform();
        const Vector3 centre = ct->position() + ct->rotation() * Vector3::Scale(c->ShapeCenter(), c->syncedScale_);
        compound->addChildShape(ToBt(inv * (centre - bodyPos), inv * ct->rotation()), c->shape_.get());
    }
    b->body_->setCollisionShape(compound.get());
    b->compound_ = std::move(compound);
    if (!b->solids_.empty()) ApplyMaterial(b->body_.get(), b->solids_.front()->material());
    btVector3 lo, hi;
    b->compound_->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    const float smallest = std::min({half.x(), half.y(), half.z()});
    b->body_->setCcdMotionThreshold(b->solids_.empty() ? 0.0f : smallest * 0.5f);
    b->body_->setCcdSweptSphereRadius(smallest * 0.8f);
    b->shapeDirty_ = false;
    if (was || b->registered_) AddBodyToWorld(b);
}

void PhysicsWorld::JointEnabled(HingeJoint* j) {
    if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
    j->pending_ = true;
    needsPrepare_ = true;
}

void PhysicsWorld::JointDisabled(HingeJoint* j) {
    DropJoint(j);
    j->pending_ = false;
    std::erase(joints_, j);
}

void PhysicsWorld::DropJoint(HingeJoint* j) {
    if (!j->constraint_) return;
    impl_->world.removeConstraint(j->constraint_.get());
    j->constraint_.reset();
    j->builtFor_ = nullptr;
}

void PhysicsWorld::BuildJoint(HingeJoint* j) {
    Rigidbody* self = j->GetComponent<Rigidbody>();
    Rigidbody* other = j->connectedBody.get();
    // A body not in the world yet (inactive, disabled): try again when the world next changes.
    if (!self || !self->inWorld_ || (other && !other->inWorld_)) return;
    j->pending_ = false;
    Transform* t = j->transform();
    const Vector3 axis = j->axis.sqrMagnitude() > 1e-8f ? j->axis.normalized() : Vector3::right();
    const Quaternion frameRot = Quaternion::FromToRotation(Vector3::right(), axis);
    const btTransform frameA = ToBt(Vector3::Scale(j->anchor, t->lossyScale()), frameRot);
    const btTransform worldFrame = self->body_->getWorldTransform() * frameA;
    btRigidBody& rbB = other ? *other->body_ : btTypedConstraint::getFixedBody();
    const btTransform frameB = other ? other->body_->getWorldTransform().inverse() * worldFrame : worldFrame;
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*self->body_, rbB, frameA, frameB);
    c->setLinearLowerLimit(btVector3(0, 0, 0));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    const float lo = j->useLimits ? j->limits.min * Mathf::Deg2Rad : 1.0f;
    const float hi = j->useLimits ? j->limits.max * Mathf::Deg2Rad : -1.0f;  // lower above upper: free
    c->setAngularLowerLimit(btVector3(lo, 0, 0));
    c->setAngularUpperLimit(btVector3(hi, 0, 0));
    if (j->useSpring) {
        c->enableSpring(3, true);
        c->setStiffness(3, j->spring.spring);
        c->setDamping(3, j->spring.damper);
        c->setEquilibriumPoint(3, j->spring.targetPosition * Mathf::Deg2Rad);
    }
    impl_->world.addConstraint(c.get(), true);
    j->constraint_ = std::move(c);
    j->builtFor_ = self;
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::Prepare() {
    if (needsPrepare_) {
        needsPrepare_ = false;
        for (size_t i = 0; i < bodies_.size(); ++i) {
            Rigidbody* b = bodies_[i];
            if (b->shapeDirty_ || !b->inWorld_) RebuildBody(b);
        }
        for (HingeJoint* j : joints_)
            if (j->pending_) BuildJoint(j);
    }
    SyncToBullet();
}

void PhysicsWorld::SyncToBullet() {
    btDiscreteDynamicsWorld& w = impl_->world;
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_) continue;
        Transform* t = b->transform();
        const Vector3 p = t->position();
        const Quaternion q = t->rotation();
        if (p == b->syncedPosition_ && q == b->syncedRotation_) continue;
        b->syncedPosition_ = p;
        b->syncedRotation_ = q;
        b->body_->setWorldTransform(ToBt(p, q));
        if (!b->isKinematic()) b->body_->setInterpolationWorldTransform(b->body_->getWorldTransform());
        w.updateSingleAabb(b->body_.get());
    }
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        Transform* t = c->transform();
        if (c->objectKind_ == kBodyTriggerKind) {
            c->object_->setWorldTransform(c->body_->body_->getWorldTransform() * ToBt(c->syncedPosition_, c->syncedRotation_));
            w.updateSingleAabb(c->object_.get());
            continue;
        }
        const Vector3 s = t->lossyScale();
        if (!(s == c->syncedScale_)) {
            // A new scale needs a new shape: rebuild the object in place.
            Detach(c);
            Attach(c);
            --i;
            continue;
        }
        const Vector3 p = t->position();
        const Quaternion q = c->objectKind_ == kControllerKind ? Quaternion::identity() : t->rotation();
        if (p == c->syncedPosition_ && q == c->syncedRotation_) continue;
        c->syncedPosition_ = p;
        c->syncedRotation_ = q;
        c->object_->setWorldTransform(ToBt(p, q));
        w.updateSingleAabb(c->object_.get());
    }
}

void PhysicsWorld::SyncFromBullet() {
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_ || b->isKinematic()) continue;
        const btTransform& tr = b->body_->getWorldTransform();
        Transform* t = b->transform();
        t->SetPositionAndRotation(FromBt(tr.getOrigin()), FromBt(tr.getRotation()));
        b->syncedPosition_ = t->position();
        b->syncedRotation_ = t->rotation();
        // The transform may round the pose: keep Bullet on exactly what the transform holds.
        b->body_->setWorldTransform(ToBt(b->syncedPosition_, b->syncedRotation_));
    }
    for (Collider* c : colliders_) {
        if (c->objectKind_ != kBodyTriggerKind) continue;
        c->object_->setWorldTransform(c->body_->body_->getWorldTransform() * ToBt(c->syncedPosition_, c->syncedRotation_));
        impl_->world.updateSingleAabb(c->object_.get());
    }
}

void PhysicsWorld::ControllerMoved(CharacterController* cc) {
    if (!cc->object_) return;
    Transform* t = cc->transform();
    cc->syncedPosition_ = t->position();
    cc->syncedRotation_ = Quaternion::identity();
    cc->object_->setWorldTransform(ToBt(cc->syncedPosition_, cc->syncedRotation_));
    impl_->world.updateSingleAabb(cc->object_.get());
}

void PhysicsWorld::FixedStep(float dt) {
    if (stepping_) return;
    stepping_ = true;
    Prepare();
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_) continue;
        b->preStepVelocity_ = FromBt(b->body_->getLinearVelocity());
        if (b->accelerationForce_.sqrMagnitude() > 0.0f && !b->isKinematic()) {
            b->body_->applyCentralForce(ToBt(b->accelerationForce_ * b->mass_));
        }
        b->accelerationForce_ = Vector3::zero();
    }
    gSteppingWorld = this;
    impl_->world.stepSimulation(dt, 0, dt);
    gSteppingWorld = nullptr;
    SyncFromBullet();
    GatherContacts();
    DispatchEvents();
    stepping_ = false;
}

// ---------------------------------------------------------------- contacts

Vector3 PhysicsWorld::VelocityOf(const Collider* c) const {
    if (c->body_ && c->body_->inWorld_) return c->body_->preStepVelocity_;
    if (auto* cc = dynamic_cast<const CharacterController*>(c)) return cc->velocity();
    return Vector3::zero();
}

void PhysicsWorld::GatherContacts() {
    std::swap(previous_, contacts_);
    contacts_.clear();
    btDispatcher* d = impl_->world.getDispatcher();
    const int manifolds = d->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* pm = d->getManifoldByIndexInternal(m);
        const int n = pm->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* oa = pm->getBody0();
        const btCollisionObject* ob = pm->getBody1();
        const bool trigger = IsTriggerKind(oa->getUserIndex()) || IsTriggerKind(ob->getUserIndex());
        for (int i = 0; i < n; ++i) {
            const btManifoldPoint& pt = pm->getContactPoint(i);
            if (pt.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
            Collider* ca = ResolveCollider(oa, pt.m_index0);
            Collider* cb = ResolveCollider(ob, pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            Vector3 normal = FromBt(pt.m_normalWorldOnB);  // from b towards a
            if (ca->serial() > cb->serial()) {
                std::swap(ca, cb);
                normal = -normal;
            }
            const uint64_t key = PairKey(ca, cb);
            Contact* c = nullptr;
            for (Contact& e : contacts_)
                if (e.key == key) {
                    c = &e;
                    break;
                }
            if (!c) {
                contacts_.emplace_back();
                c = &contacts_.back();
                c->key = key;
                c->a = ca;
                c->b = cb;
                c->trigger = trigger;
                c->relativeVelocity = VelocityOf(cb) - VelocityOf(ca);
            }
            c->impulse += normal * pt.getAppliedImpulse();
            if (c->pointCount < Collision::kMaxContacts) {
                ContactPoint& p = c->points[c->pointCount++];
                p.point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
                p.normal = normal;
                p.separation = pt.getDistance();
            }
        }
    }
    std::sort(contacts_.begin(), contacts_.end(), [](const Contact& x, const Contact& y) { return x.key < y.key; });
}

void PhysicsWorld::DispatchEvents() {
    events_.clear();
    size_t i = 0, j = 0;
    while (i < contacts_.size() || j < previous_.size()) {
        if (j == previous_.size() || (i < contacts_.size() && contacts_[i].key < previous_[j].key)) {
            events_.push_back({Event::Enter, static_cast<int>(i++), false});
        } else if (i == contacts_.size() || previous_[j].key < contacts_[i].key) {
            events_.push_back({Event::Exit, static_cast<int>(j++), true});
        } else {
            events_.push_back({Event::Stay, static_cast<int>(i++), false});
            ++j;
        }
    }
    for (const Event& e : events_) {
        const Contact& c = e.fromPrevious ? previous_[e.contact] : contacts_[e.contact];
        Deliver(c, e.kind, true);
        Deliver(c, e.kind, false);
    }
}

namespace {
GameObject* ReceiverOf(Collider* c) {
    Rigidbody* b = c->attachedRigidbody();
    return b ? b->gameObject() : c->gameObject();
}
}  // namespace

void PhysicsWorld::Deliver(const Contact& c, Event::Kind kind, bool sideA) {
    Collider* self = sideA ? c.a.get() : c.b.get();
    Collider* other = sideA ? c.b.get() : c.a.get();
    if (!self || !other) return;
    if (!self->isActiveAndEnabled() || !other->isActiveAndEnabled()) return;  // no exits for colliders switched off
    GameObject* receiver = ReceiverOf(self);
    Collision col;
    if (!c.trigger) {
        col.collider = other;
        col.rigidbody = other->attachedRigidbody();
        col.gameObject = other->gameObject();
        col.transform = col.rigidbody ? col.rigidbody->transform() : other->transform();
        col.relativeVelocity = sideA ? c.relativeVelocity : -c.relativeVelocity;
        col.impulse = sideA ? c.impulse : -c.impulse;
        col.contactCount = c.pointCount;
        for (int k = 0; k < c.pointCount; ++k) {
            col.contacts[k] = c.points[k];
            if (!sideA) col.contacts[k].normal = -col.contacts[k].normal;
            col.contacts[k].thisCollider = self;
            col.contacts[k].otherCollider = other;
        }
    }
    const Ref<Collider> selfRef(self), otherRef(other);
    const auto& comps = receiver->components();
    for (size_t k = 0; k < comps.size(); ++k) {
        Component* target = comps[k];
        if (!target->isActiveAndEnabled()) continue;
        if (!selfRef || !otherRef) return;
        if (c.trigger) {
            switch (kind) {
                case Event::Enter: target->OnTriggerEnter(other); break;
                case Event::Stay: target->OnTriggerStay(other); break;
                case Event::Exit: target->OnTriggerExit(other); break;
            }
        } else {
            switch (kind) {
                case Event::Enter: target->OnCollisionEnter(col); break;
                case Event::Stay: target->OnCollisionStay(col); break;
                case Event::Exit: target->OnCollisionExit(col); break;
            }
        }
    }
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::QueryAccepts(const Collider* c, int layerMask, QueryTriggerInteraction q) const {
    if (!c || !c->isActiveAndEnabled()) return false;
    if (!((static_cast<uint32_t>(layerMask) >> c->gameObject()->layer()) & 1u)) return false;
    if (c->isTrigger()) {
        const bool hitTriggers = q == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers : q == QueryTriggerInteraction::Collide;
        if (!hitTriggers) return false;
    }
    return true;
}

namespace {
struct RayCollector : btCollisionWorld::RayResultCallback {
    const PhysicsWorld* world;
    std::vector<RaycastHit>* hits;
    float length;
    Collider* (*resolve)(const PhysicsWorld*, const btCollisionObject*, int);
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        RaycastHit h;
        h.collider = resolve(world, r.m_collisionObject, child);
        if (!h.collider) return 1.0f;
        btVector3 n = r.m_hitNormalLocal;
        if (!normalInWorldSpace) n = r.m_collisionObject->getWorldTransform().getBasis() * n;
        h.normal = FromBt(n).normalized();
        h.distance = r.m_hitFraction * length;
        hits->push_back(h);
        return 1.0f;  // keep collecting
    }
};
}  // namespace

int PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                          QueryTriggerInteraction q, std::span<RaycastHit> out) {
    Prepare();
    const Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return 0;
    const float length = std::min(maxDistance, kMaxRayLength);
    rayScratch_.clear();
    RayCollector cb;
    cb.world = this;
    cb.hits = &rayScratch_;
    cb.length = length;
    cb.resolve = [](const PhysicsWorld* w, const btCollisionObject* o, int child) { return w->ResolveCollider(o, child); };
    cb.m_collisionFilterGroup = kStaticGroup | kMovingGroup;
    cb.m_collisionFilterMask = kStaticGroup | kMovingGroup;
    impl_->world.rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    // Drop rejected colliders and those holding the origin, then keep each collider's nearest hit.
    std::erase_if(rayScratch_, [&](const RaycastHit& h) {
        return !QueryAccepts(h.collider.get(), layerMask, q) || h.collider->ContainsPoint(origin);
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

namespace {
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld* world;
    const btCollisionObject* query;
    std::span<Collider*> out;
    int count = 0;
    int layerMask = 0;
    QueryTriggerInteraction q{};
    bool (*accepts)(const PhysicsWorld*, const Collider*, int, QueryTriggerInteraction);
    Collider* (*resolve)(const PhysicsWorld*, const btCollisionObject*, int);
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        if (cp.getDistance() > 0.0f || count >= static_cast<int>(out.size())) return 0;
        const bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = resolve(world, other, firstIsQuery ? i1 : i0);
        if (!c || !accepts(world, c, layerMask, q)) return 0;
        for (int k = 0; k < count; ++k)
            if (out[k] == c) return 0;
        out[count++] = c;
        return 0;
    }
};
}  // namespace

int PhysicsWorld::Overlap(const Vector3& start, const Vector3& end, float radius, int layerMask, QueryTriggerInteraction q,
                          std::span<Collider*> out, bool stopAtFirst) {
    Prepare();
    if (!(radius > 0.0f) || out.empty()) return 0;
    const Vector3 axis = end - start;
    const float length = axis.magnitude();
    btCollisionObject& o = impl_->queryObject;
    if (length < 1e-5f) {
        impl_->querySphere.emplace(radius);
        o.setCollisionShape(&*impl_->querySphere);
        o.setWorldTransform(ToBt(start, Quaternion::identity()));
    } else {
        impl_->queryCapsule.emplace(radius, length);
        o.setCollisionShape(&*impl_->queryCapsule);
        o.setWorldTransform(ToBt((start + end) * 0.5f, Quaternion::FromToRotation(Vector3::up(), axis / length)));
    }
    OverlapCollector cb;
    cb.world = this;
    cb.query = &o;
    cb.out = stopAtFirst ? out.first(1) : out;
    cb.layerMask = layerMask;
    cb.q = q;
    cb.accepts = [](const PhysicsWorld* w, const Collider* c, int m, QueryTriggerInteraction qi) { return w->QueryAccepts(c, m, qi); };
    cb.resolve = [](const PhysicsWorld* w, const btCollisionObject* obj, int child) { return w->ResolveCollider(obj, child); };
    cb.m_collisionFilterGroup = kStaticGroup | kMovingGroup;
    cb.m_collisionFilterMask = kStaticGroup | kMovingGroup;
    impl_->world.contactTest(&o, cb);
    o.setCollisionShape(nullptr);
    return cb.count;
}

namespace {
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld* world;
    const CharacterController* self;
    const btCollisionObject* selfObject;
    // Skips the controller's own capsule and triggers before any narrow-phase work.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == selfObject || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        return ConvexResultCallback::needsCollision(proxy);
    }
    btVector3 direction;
    Collider* hit = nullptr;
    btVector3 point, normal;
    Collider* (*resolve)(const PhysicsWorld*, const btCollisionObject*, int);
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* o = r.m_hitCollisionObject;
        if (o->getUserPointer() == static_cast<const Component*>(self)) return 1.0f;
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return 1.0f;
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* c = resolve(world, o, child);
        if (!c) return 1.0f;
        Rigidbody* b = c->attachedRigidbody();
        if (b && !b->detectCollisions()) return 1.0f;
        if (!world->LayersCollide(self->gameObject()->layer(), c->gameObject()->layer())) return 1.0f;
        if (world->IsIgnored(self, c)) return 1.0f;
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

bool PhysicsWorld::SweepController(CharacterController* cc, const Vector3& from, const Vector3& direction, float distance,
                                   float& hitDistance, Vector3& hitPoint, Vector3& hitNormal, Collider*& hitCollider) {
    auto* shape = dynamic_cast<btConvexShape*>(cc->shape_.get());
    if (!shape || distance <= 1e-6f) return false;
    SweepCollector cb;
    cb.world = this;
    cb.self = cc;
    cb.selfObject = cc->object_.get();
    cb.direction = ToBt(direction);
    cb.resolve = [](const PhysicsWorld* w, const btCollisionObject* o, int child) { return w->ResolveCollider(o, child); };
    cb.m_collisionFilterGroup = kStaticGroup | kMovingGroup;
    cb.m_collisionFilterMask = kStaticGroup | kMovingGroup;
    const btTransform a = ToBt(from, Quaternion::identity());
    const btTransform b = ToBt(from + direction * distance, Quaternion::identity());
    impl_->world.convexSweepTest(shape, a, b, cb, 0.0f);
    if (!cb.hit) return false;
    hitDistance = cb.m_closestHitFraction * distance;
    hitPoint = FromBt(cb.point);
    hitNormal = FromBt(cb.normal);
    hitCollider = cb.hit;
    return true;
}

}  // namespace cs
