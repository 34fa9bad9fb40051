/*
 * Keeps Bullet's objects in step with the scene's colliders, rigid bodies and hinge joints. A
 * solid collider below a registered body becomes a child of that body's compound shape; other
 * colliders get a collision object of their own. Structural changes mark bodies and joints for
 * Prepare, which rebuilds compounds, then joints, then pushes moved transforms to Bullet. Around a
 * step, BeforeStep hands over forces and SyncFromBullet writes the resulting poses back. Lists,
 * queues and Bullet's user pointers hold raw addresses of the state entries, so an entry must stay
 * put while it lives and leave them all before it is removed.
 */
#include "platform/physics/PhysicsRegistry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"

namespace cs {

namespace {
/// A dynamic body slower than these (m/s, rad/s) for Bullet's deactivation time falls asleep, with
/// the bodies it touches or is jointed to; a move, a new velocity, a force or a waking neighbour
/// wakes it.
constexpr float kBodySleepSpeed = 0.1f;
constexpr float kSleepSpin = 0.5f;

/// Bullet damping that removes the same share of speed per fixed step as drag does (1 - drag * dt).
float DampingFor(float drag) {
    // Bullet scales velocity by (1 - damping)^dt each step, so the per-step share is raised to
    // 1/dt to cancel that power. Drag 1 at a step of 0.02 keeps 0.98 per step; 0.98^50 is about
    // 0.364, giving a damping of about 0.636. The result holds for the step length read here, so a
    // new one reaches a body when its settings are next applied.
    const float dt = Time::fixedDeltaTime;
    // The clamp handles strong drag: at a step of 0.02, a drag of 50 or more keeps nothing and the
    // body stops within one step.
    const float keep = Mathf::Clamp(1.0f - drag * dt, 0.0f, 1.0f);
    return Mathf::Clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}
}  // namespace

PhysicsRegistry::PhysicsRegistry(BulletWorld& bullet, const CollisionFilter& filter) : bullet_(bullet), filter_(filter) {
    // Entries for every collider and body a court holds at once, its broken glass flying included.
    colliders_.Reserve(512);
    bodies_.Reserve(256);
    ownObjects_.reserve(512);
    bodyTriggers_.reserve(32);
    bodyList_.reserve(256);
    movedBodies_.reserve(256);
    movedObjects_.reserve(512);
}

PhysicsRegistry::~PhysicsRegistry() {
    // Components leave before the world goes; anything left is only detached from Bullet.
    for (JointState* j : jointList_) DropJoint(*j);
    // Joints went first because a constraint refers to its bodies. Neither loop changes the list
    // it walks.
    for (BodyState* b : bodyList_) RemoveBodyFromWorld(*b);
    for (ColliderState* c : ownObjects_) bullet_.RemoveObject(c->object.get());
}

// Null for a null component and for a handle whose entry has been removed, so callers test the
// result, not the handle.
ColliderState* PhysicsRegistry::StateOf(const Collider* c) const { return c ? colliders_.Get(c->physicsHandle()) : nullptr; }
BodyState* PhysicsRegistry::StateOf(const Rigidbody* b) const { return b ? bodies_.Get(b->physicsHandle()) : nullptr; }

// ---------------------------------------------------------------- colliders

PhysicsHandle PhysicsRegistry::AddCollider(Collider* c) {
    const PhysicsHandle h = colliders_.Add();
    ColliderState& s = *colliders_.Get(h);
    s.owner = c;
    s.filter = &filter_;
    Attach(s);
    return h;
}

// Detaching comes before the slot is freed, since the body's lists, the own-object list and Bullet
// all hold the entry's address. A handle that no longer resolves does nothing.
void PhysicsRegistry::RemoveCollider(PhysicsHandle h) {
    ColliderState* s = colliders_.Get(h);
    if (!s) return;
    Detach(*s);
    colliders_.Remove(h);
}

// The walk starts at the collider's own object and ends at the first Rigidbody it meets. If that
// one is not registered the answer is null, and bodies further up are not considered.
BodyState* PhysicsRegistry::FindBodyFor(const Collider& c) const {
    for (Transform* t = c.transform(); t; t = t->parent())
        if (Rigidbody* b = t->gameObject()->GetComponent<Rigidbody>()) {
            BodyState* s = StateOf(b);
            return s && s->registered ? s : nullptr;
        }
    return nullptr;
}

void PhysicsRegistry::Attach(ColliderState& s) { AttachTo(s, FindBodyFor(*s.owner)); }

// Chooses how the collider is represented; the entry must be detached. The scale is stored first
// because both the shape and its centre offset are built from it. A controller keeps its own
// object even below a body.
void PhysicsRegistry::AttachTo(ColliderState& s, BodyState* body) {
    Collider& c = *s.owner;
    s.syncedScale = c.transform()->lossyScale();
    if (dynamic_cast<CharacterController*>(&c)) {
        MakeOwnObject(s, ObjectKind::Controller);
        return;
    }
    if (body && !c.isTrigger()) {
        s.body = body;
        s.shape = c.BuildShape(s.syncedScale);
        s.shape->setUserPointer(&s);
        // Appended at the end, so the child indices of the compound still in use keep naming the
        // same colliders until Prepare rebuilds it.
        body->solids.push_back(&s);
        body->shapeDirty = true;
        needsPrepare_ = true;
        return;
    }
    // A trigger cannot join the compound: Bullet's no-contact-response flag belongs to a whole
    // collision object, so it would switch off the body's solid colliders too.
    if (body) {
        s.body = body;
        body->triggers.push_back(&s);
        MakeOwnObject(s, ObjectKind::BodyTrigger);
        return;
    }
    MakeOwnObject(s, c.isTrigger() ? ObjectKind::StaticTrigger : ObjectKind::Static);
}

// Undoes AttachTo and leaves the entry ready to be attached again, perhaps in another role. A
// collider with an object of its own drops it; a solid part of a body leaves the compound instead.
void PhysicsRegistry::Detach(ColliderState& s) {
    if (s.object) {
        DropOwnObject(s);
    } else if (s.body) {
        std::erase(s.body->solids, &s);
        s.body->shapeDirty = true;
        needsPrepare_ = true;
        // The compound still points at this collider's shape: rebuild before the shape goes.
        RebuildBody(*s.body);
    }
    if (s.body) std::erase(s.body->triggers, &s);
    s.body = nullptr;
    // The shape goes last, once no object, offset compound or body compound points at it.
    s.shape.reset();
}

// Expects syncedScale to be set, and s.body as well for a body trigger, whose pose is stored
// relative to that body.
void PhysicsRegistry::MakeOwnObject(ColliderState& s, ObjectKind kind) {
    Transform* t = s.owner->transform();
    s.shape = s.owner->BuildShape(s.syncedScale);
    s.shape->setUserPointer(&s);
    btCollisionShape* shape = s.shape.get();
    // Bullet centres a primitive on its object's origin, so an offset shape is wrapped in a
    // one-child compound. A centre of (0, 1, 0) at scale (1, 2, 1) puts the child at (0, 2, 0).
    // Without an offset the shape is used directly.
    const Vector3 offset = Vector3::Scale(s.owner->ShapeCenter(), s.syncedScale);
    if (offset.sqrMagnitude() > 0.0f) {
        s.offsetShape = std::make_unique<btCompoundShape>(false, 1);
        s.offsetShape->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(offset)), shape);
        s.offsetShape->setUserPointer(&s);
        shape = s.offsetShape.get();
    }
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    int flags = o->getCollisionFlags();
    if (IsTriggerKind(kind)) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= IsStaticKind(kind) ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    o->setCollisionFlags(flags);
    o->setActivationState(DISABLE_DEACTIVATION);
    o->setUserPointer(&s);
    // The kind tells readers what the user pointer is: a ColliderState here, a BodyState on a
    // rigid body. The two must be set together.
    o->setUserIndex(static_cast<int>(kind));
    BulletWorld::ApplyMaterial(o.get(), s.owner->material());
    s.kind = kind;
    s.object = std::move(o);
    // Forces the next FollowBody to place the new object even if the body has not moved since the
    // previous one was placed.
    s.followed = false;
    if (kind == ObjectKind::BodyTrigger) {
        // Keep the pose relative to the body; the world pose follows it each step.
        Transform* bt = s.body->owner->transform();
        // With an unrotated body at (5, 0, 0), a trigger at (5, 1, 0) stores (0, 1, 0); when the
        // body reaches (8, 0, 0), the trigger lands at (8, 1, 0). The relative pose is taken here
        // once, and later syncs reuse it without reading the trigger's transform.
        const Quaternion inv = bt->rotation().inverse();
        s.syncedPosition = inv * (t->position() - bt->position());
        s.syncedRotation = inv * t->rotation();
        s.object->setWorldTransform(ToBt(bt->position(), bt->rotation()) * ToBt(s.syncedPosition, s.syncedRotation));
    } else {
        s.syncedPosition = t->position();
        s.syncedRotation = kind == ObjectKind::Controller ? Quaternion::identity() : t->rotation();
        s.object->setWorldTransform(ToBt(s.syncedPosition, s.syncedRotation));
    }
    s.checkedVersion = t->worldVersion();
    // Added only after the pose is set, so that Bullet's first bounds for the object are already
    // in the right place.
    bullet_.AddObject(s.object.get(), IsStaticKind(kind));
    s.listedAt = nextListing_++;
    // Listed before Follow is called, because Follow sizes the queue from the length of this list.
    ownObjects_.push_back(&s);
    if (kind == ObjectKind::BodyTrigger) {
        bodyTriggers_.push_back(&s);
        // No transform is followed: a body trigger is queued by its body's moves instead.
        Follow(s, nullptr, movedObjects_);
        QueueTriggersOf(*s.body);  // put after its body at the next sync
    } else {
        Follow(s, t, movedObjects_);
    }
}

void PhysicsRegistry::DropOwnObject(ColliderState& s) {
    // Done while the object is still in place: a sleeping body resting on it would otherwise stay
    // asleep with nothing beneath it.
    if (s.kind == ObjectKind::Static) WakeBodiesTouching(*s.object);
    bullet_.RemoveObject(s.object.get());
    if (s.kind == ObjectKind::BodyTrigger)
        std::erase(bodyTriggers_, &s);
    // Must mirror the Follow call in MakeOwnObject, so it reads the kind before that is cleared
    // below.
    Unfollow(s, s.kind == ObjectKind::BodyTrigger ? nullptr : s.owner->transform());
    s.object.reset();
    s.offsetShape.reset();
    s.kind = ObjectKind::None;
    std::erase(ownObjects_, &s);
}

// For a body, the child index is used as an index into solids, which works because RebuildBody
// adds the children in that order.
Collider* PhysicsRegistry::ResolveCollider(const btCollisionObject* o, int childIndex) const {
    const ObjectKind kind = KindOf(o);
    if (kind == ObjectKind::None) return nullptr;
    if (kind != ObjectKind::Body) return static_cast<const ColliderState*>(o->getUserPointer())->owner;
    const auto* body = static_cast<const BodyState*>(o->getUserPointer());
    if (body->solids.empty()) return nullptr;
    // An index that names no child falls back to the first solid: with three solids, 1 gives the
    // second, while -1 or 3 gives the first.
    if (childIndex < 0 || childIndex >= static_cast<int>(body->solids.size())) childIndex = 0;
    return body->solids[static_cast<size_t>(childIndex)]->owner;
}

Vector3 PhysicsRegistry::VelocityOf(const Collider* c) const {
    const ColliderState* s = StateOf(c);
    // The velocity saved before the step is reported, so the collision response of that step does
    // not show in it.
    if (s && s->body && s->body->inWorld) return s->body->preStepVelocity;
    if (auto* cc = dynamic_cast<const CharacterController*>(c)) return cc->velocity();
    return Vector3::zero();
}

Bounds PhysicsRegistry::BoundsOf(const ColliderState& s) const {
    Bounds b;
    btVector3 lo, hi;
    // An own object is measured directly; a solid part of a body has to be located in the compound
    // by its shape pointer, so the compound must have been rebuilt since the collider joined. A
    // collider with neither gives default bounds.
    if (s.object) {
        s.object->getCollisionShape()->getAabb(s.object->getWorldTransform(), lo, hi);
    } else if (s.body && s.body->body && s.shape) {
        // A compound child: its box in the body's frame, moved to the world.
        const btCompoundShape* compound = s.body->compound.get();
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (compound->getChildShape(i) == s.shape.get())
                s.shape->getAabb(s.body->body->getWorldTransform() * compound->getChildTransform(i), lo, hi);
    } else {
        return b;
    }
    b.SetMinMax(FromBt(lo), FromBt(hi));
    return b;
}

// ---------------------------------------------------------------- bodies

PhysicsHandle PhysicsRegistry::AddBody(Rigidbody* rb) {
    // The body starts with an empty compound and outside the world; the next Prepare builds its
    // real shape and adds it.
    const PhysicsHandle h = bodies_.Add();
    BodyState& s = *bodies_.Get(h);
    s.owner = rb;
    s.compound = std::make_unique<btCompoundShape>(true, 4);
    // No motion state is given: poses pass directly between the transform and the body in SyncBody
    // and SyncFromBullet.
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass(), nullptr, s.compound.get());
    s.body = std::make_unique<btRigidBody>(info);
    s.body->setUserPointer(&s);
    s.body->setUserIndex(static_cast<int>(ObjectKind::Body));
    s.body->setSleepingThresholds(kBodySleepSpeed, kSleepSpin);
    Transform* t = rb->transform();
    s.syncedPosition = t->position();
    s.syncedRotation = t->rotation();
    s.body->setWorldTransform(ToBt(s.syncedPosition, s.syncedRotation));
    // Bullet derives a kinematic body's velocity from the gap between these two transforms, so
    // they must start equal or the body would seem to have leapt from the origin.
    s.body->setInterpolationWorldTransform(s.body->getWorldTransform());
    s.listedAt = nextListing_++;
    bodyList_.push_back(&s);
    Follow(s, t, movedBodies_);
    // Claim the colliders whose nearest body is this one (the component gets its handle only
    // when this returns, so they are matched by component).
    std::vector<Collider*> below;
    below.swap(collidersBelow_);  // the kept list (a nested call would make its own)
    below.clear();
    rb->gameObject()->GetComponentsInChildren(below);
    for (Collider* c : below) {
        ColliderState* cs = StateOf(c);
        // Skips colliders that are not registered or already belong here, and controllers, which
        // keep their own objects.
        if (!cs || cs->body == &s || dynamic_cast<CharacterController*>(c)) continue;
        const Rigidbody* nearest = nullptr;
        for (Transform* p = c->transform(); p && !nearest; p = p->parent()) nearest = p->gameObject()->GetComponent<Rigidbody>();
        // A collider below a nested Rigidbody stays with that nearer one.
        if (nearest != rb) continue;
        // AttachTo is given the body directly, because Attach would search through the component's
        // handle, which is not set yet.
        Detach(*cs);
        AttachTo(*cs, &s);
    }
    below.swap(collidersBelow_);
    s.shapeDirty = true;
    needsPrepare_ = true;
    ApplyBodySettings(s);
    return h;
}

void PhysicsRegistry::RemoveBody(PhysicsHandle h) {
    BodyState* s = bodies_.Get(h);
    if (!s) return;
    // Joints go while the handle still resolves, since the connected side is matched through it.
    // They are marked pending so that a later Prepare can build them again.
    for (JointState* j : jointList_)
        if (j->builtFor == s || StateOf(j->owner->connectedBody.get()) == s) {
            DropJoint(*j);
            j->pending = true;
        }
    // Cleared before the colliders are moved: it stops FindBodyFor from choosing this body again
    // and RebuildBody from putting it back into the world.
    s->registered = false;
    RemoveBodyFromWorld(*s);
    std::erase(bodyList_, s);
    Unfollow(*s, s->owner->transform());
    // A copy, because Detach erases from the very lists being walked.
    std::vector<ColliderState*> owned = s->solids;
    owned.insert(owned.end(), s->triggers.begin(), s->triggers.end());
    for (ColliderState* c : owned) {
        Detach(*c);
        Attach(*c);  // static now, or part of an outer body
    }
    bodies_.Remove(h);
}

// Safe to repeat, and repeated whenever the shape, world membership or settings change, since
// Bullet keeps its own copies of all these values.
void PhysicsRegistry::ApplyBodySettings(BodyState& s) {
    const Rigidbody& rb = *s.owner;
    btRigidBody& b = *s.body;
    const int flags = b.getCollisionFlags();
    if (rb.isKinematic()) {
        b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setMassProps(0.0f, btVector3(0, 0, 0));
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        b.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia(0, 0, 0);
        // Bullet approximates a compound's inertia from its bounding box, so a lone child is asked
        // for its own, which keeps a sphere's inertia that of a sphere. With no children the
        // inertia stays zero, which Bullet treats as impossible to turn.
        const int children = s.compound ? s.compound->getNumChildShapes() : 0;
        if (children == 1)
            s.compound->getChildShape(0)->calculateLocalInertia(rb.mass(), inertia);
        else if (children > 1)
            s.compound->calculateLocalInertia(rb.mass(), inertia);
        b.setMassProps(rb.mass(), inertia);
    }
    b.updateInertiaTensor();
    // Follows setMassProps because Bullet stores gravity as a force, worked out from the mass it
    // has at this moment.
    b.setGravity(ToBt(rb.useGravity() && !rb.isKinematic() ? bullet_.gravity() : Vector3::zero()));
    b.setDamping(DampingFor(rb.drag()), DampingFor(rb.angularDrag()));
    using RC = RigidbodyConstraints;
    // Bullet multiplies motion by these factors on each world axis: 0 freezes an axis, 1 leaves it
    // free.
    const auto free = [&rb](RC f) { return HasFlag(rb.constraints(), f) ? 0.0f : 1.0f; };
    b.setLinearFactor(btVector3(free(RC::FreezePositionX), free(RC::FreezePositionY), free(RC::FreezePositionZ)));
    b.setAngularFactor(btVector3(free(RC::FreezeRotationX), free(RC::FreezeRotationY), free(RC::FreezeRotationZ)));
    // A kinematic body never sleeps (it carries what it moves); a dynamic one may, and a change of
    // its settings wakes it.
    if (rb.isKinematic()) {
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // The state must be forced: Bullet's ordinary setter refuses to leave
        // DISABLE_DEACTIVATION, so a body that stops being kinematic could never sleep again.
        if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
        b.activate(true);
    }
}

// Bullet decides as a body is added whether it belongs among those it moves, so the body is taken
// out, changed and added again.
void PhysicsRegistry::KinematicChanged(BodyState& s) {
    const bool was = s.inWorld;
    if (was) RemoveBodyFromWorld(s);
    ApplyBodySettings(s);
    if (was) AddBodyToWorld(s);
}

// Each body holds its own gravity, so a change to the world's must be copied to all of them. This
// also wakes every dynamic body.
void PhysicsRegistry::ApplyGravityToBodies() {
    for (BodyState* b : bodyList_) ApplyBodySettings(*b);
}

void PhysicsRegistry::AddBodyToWorld(BodyState& s) {
    if (s.inWorld) return;
    bullet_.AddBody(s.body.get());
    s.inWorld = true;
    // A sync left it alone while it was out: the next one compares its pose again.
    if (!s.queued) {
        s.queued = true;
        movedBodies_.push_back(&s);
    }
    // Applied after the add because Bullet's addRigidBody may give a body the world's gravity,
    // which would override a body that has gravity turned off.
    ApplyBodySettings(s);
}

void PhysicsRegistry::RemoveBodyFromWorld(BodyState& s) {
    if (!s.inWorld) return;
    // Neighbours are looked up before the removal, while the body still has its place, so that
    // whatever leaned on it starts to move.
    WakeBodiesTouching(*s.body);
    bullet_.RemoveBody(s.body.get());
    s.inWorld = false;
}

// Builds a fresh compound from the solids and swaps it in while the body is out of the world, so
// Bullet keeps no contacts or bounds from the old shape.
void PhysicsRegistry::RebuildBody(BodyState& s) {
    const bool was = s.inWorld;
    if (was) RemoveBodyFromWorld(s);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(s.solids.size()) + 1);
    Transform* bt = s.owner->transform();
    const Quaternion inv = bt->rotation().inverse();
    const Vector3 bodyPos = bt->position();
    for (ColliderState* c : s.solids) {
        Transform* ct = c->owner->transform();
        // The child's pose is expressed in the body's frame. With no rotation, a body at (2, 0, 0)
        // and a collider at (2, 1, 0) with centre (0, 0.5, 0) and scale 2 give a world centre of
        // (2, 2, 0) and a child at (0, 2, 0).
        const Vector3 centre = ct->position() + ct->rotation() * Vector3::Scale(c->owner->ShapeCenter(), c->syncedScale);
        compound->addChildShape(ToBt(inv * (centre - bodyPos), inv * ct->rotation()), c->shape.get());
    }
    // The body is switched to the new compound before the assignment below frees the old one.
    s.body->setCollisionShape(compound.get());
    s.compound = std::move(compound);
    // A Bullet body has one friction and restitution, so the first solid's material stands for all
    // of them.
    if (!s.solids.empty()) BulletWorld::ApplyMaterial(s.body.get(), s.solids.front()->owner->material());
    btVector3 lo, hi;
    s.compound->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    const float smallest = std::min({half.x(), half.y(), half.z()});
    // Continuous collision starts once a step moves the body further than half its smallest half
    // extent, using a sphere that fits inside the shape. A box 0.2 thick has a half extent of 0.1,
    // so the threshold is 0.05 and the radius 0.08. A threshold of 0 turns it off for an empty
    // body.
    s.body->setCcdMotionThreshold(s.solids.empty() ? 0.0f : smallest * 0.5f);
    s.body->setCcdSweptSphereRadius(smallest * 0.8f);
    s.shapeDirty = false;
    // Also how a new body first enters the world. Adding it applies its settings again, now with
    // the inertia of the new shape.
    if (was || s.registered) AddBodyToWorld(s);
}

// ---------------------------------------------------------------- joints

PhysicsHandle PhysicsRegistry::AddJoint(HingeJoint* j) {
    // The constraint is left to Prepare, which puts new bodies into the world before it builds
    // joints.
    const PhysicsHandle h = joints_.Add();
    JointState& s = *joints_.Get(h);
    s.owner = j;
    jointList_.push_back(&s);
    needsPrepare_ = true;
    return h;
}

void PhysicsRegistry::RemoveJoint(PhysicsHandle h) {
    JointState* s = joints_.Get(h);
    if (!s) return;
    DropJoint(*s);
    std::erase(jointList_, s);
    joints_.Remove(h);
}

void PhysicsRegistry::DropJoint(JointState& j) {
    // Nothing to do for a joint that was never built or is already dropped. The pending flag is
    // left to the caller.
    if (!j.constraint) return;
    bullet_.RemoveConstraint(j.constraint.get());
    j.constraint.reset();
    j.builtFor = nullptr;
}

void PhysicsRegistry::BuildJoint(JointState& js) {
    const HingeJoint& j = *js.owner;
    BodyState* self = StateOf(j.GetComponent<Rigidbody>());
    Rigidbody* connected = j.connectedBody.get();
    BodyState* other = StateOf(connected);
    // A body not in the world yet (inactive, disabled): try again when the world next changes.
    if (!self || !self->inWorld || (connected && (!other || !other->inWorld))) return;
    js.pending = false;
    Transform* t = j.transform();
    const Vector3 axis = j.axis.sqrMagnitude() > 1e-8f ? j.axis.normalized() : Vector3::right();
    // Turns the frame so that its x axis lies along the hinge axis; the limits and spring below
    // all act on x. A near-zero axis falls back to the right vector.
    const Quaternion frameRot = Quaternion::FromToRotation(Vector3::right(), axis);
    // Bullet's body transform carries no scale, so the anchor is scaled here: (0, 1, 0) at scale 2
    // becomes (0, 2, 0).
    const btTransform frameA = ToBt(Vector3::Scale(j.anchor, t->lossyScale()), frameRot);
    const btTransform worldFrame = self->body->getWorldTransform() * frameA;
    btRigidBody& rbB = other ? *other->body : btTypedConstraint::getFixedBody();
    // Both frames describe the same place in the world, so the pose at build time is the hinge's
    // zero angle. Without a connected body, the world itself is the other side.
    const btTransform frameB = other ? other->body->getWorldTransform().inverse() * worldFrame : worldFrame;
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*self->body, rbB, frameA, frameB);
    // Equal lower and upper limits lock an axis: all three linear ones here, and angular y and z
    // below, which leaves only the turn about x.
    c->setLinearLowerLimit(btVector3(0, 0, 0));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    const float lo = j.useLimits ? j.limits.min * Mathf::Deg2Rad : 1.0f;
    const float hi = j.useLimits ? j.limits.max * Mathf::Deg2Rad : -1.0f;  // lower above upper: free
    c->setAngularLowerLimit(btVector3(lo, 0, 0));
    c->setAngularUpperLimit(btVector3(hi, 0, 0));
    if (j.useSpring) {
        // Index 3 is the angular x axis, after the three linear ones.
        c->enableSpring(3, true);
        c->setStiffness(3, j.spring.spring);
        c->setDamping(3, j.spring.damper);
        c->setEquilibriumPoint(3, j.spring.targetPosition * Mathf::Deg2Rad);
    }
    self->body->activate(true);
    if (other) other->body->activate(true);
    bullet_.AddConstraint(c.get());
    js.constraint = std::move(c);
    js.builtFor = self;
}

// ---------------------------------------------------------------- sync

void PhysicsRegistry::Prepare() {
    if (needsPrepare_) {
        // Cleared first, so a request raised during the rebuilds is kept for the next Prepare.
        needsPrepare_ = false;
        for (size_t i = 0; i < bodyList_.size(); ++i) {
            BodyState* b = bodyList_[i];
            if (b->shapeDirty || !b->inWorld) RebuildBody(*b);
        }
        // Joints come after the bodies, since BuildJoint gives up unless its bodies are in the
        // world.
        for (JointState* j : jointList_)
            if (j->pending) BuildJoint(*j);
    }
    SyncToBullet();
}

void PhysicsRegistry::Follow(PoseFollower& f, Transform* t, std::vector<PoseFollower*>& queue) {
    f.queue = &queue;
    f.queued = false;
    // Room for every follower, so a move never grows the queue.
    const size_t followers = &queue == &movedBodies_ ? bodyList_.size() : ownObjects_.size();
    if (queue.capacity() < followers) queue.reserve(2 * followers);
    if (t) t->AddFollower(f);
}

void PhysicsRegistry::Unfollow(PoseFollower& f, Transform* t) {
    if (t) t->RemoveFollower(f);
    // A queued entry must leave the queue too, or the next sync would use its address after the
    // entry is gone.
    if (f.queued && f.queue) std::erase(*f.queue, &f);
    f.queued = false;
    f.queue = nullptr;
}

void PhysicsRegistry::QueueTriggersOf(const BodyState& b) {
    for (ColliderState* c : b.triggers)
        if (c->kind == ObjectKind::BodyTrigger && !c->queued) {
            c->queued = true;
            movedObjects_.push_back(c);
        }
}

void PhysicsRegistry::FollowBody(ColliderState& c) {
    const btTransform& body = c.body->body->getWorldTransform();
    if (c.followed && body == c.followedBody) return;  // where it was put for this pose already
    c.followedBody = body;
    c.followed = true;
    c.object->setWorldTransform(body * ToBt(c.syncedPosition, c.syncedRotation));
    bullet_.UpdateBounds(c.object.get());
}

namespace {
/// Takes the queued entries off their queue in the order their lists hold them (as a walk of the
/// lists meets them), handing each to sync; returns how many there were.
template <class State, class Sync>
size_t TakeInListOrder(std::vector<PoseFollower*>& queue, Sync sync) {
    const size_t taken = queue.size();
    if (taken == 0) return 0;
    // Sorting by listing number makes the result independent of the order in which transforms
    // happened to move.
    std::sort(queue.begin(), queue.end(), [](const PoseFollower* a, const PoseFollower* b) {
        return static_cast<const State*>(a)->listedAt < static_cast<const State*>(b)->listedAt;
    });
    // Walked by index because sync may append to this queue or make it reallocate, as when
    // SyncObject attaches a rescaled collider again.
    for (size_t i = 0; i < queue.size(); ++i) {
        auto& entry = static_cast<State&>(*queue[i]);
        // Cleared before sync runs, so that an Unfollow inside it does not erase from the queue
        // during this walk.
        entry.queued = false;
        sync(entry);
    }
    queue.clear();
    return taken;
}
}  // namespace

void PhysicsRegistry::SyncToBullet() {
    // Only the entries whose transforms moved since the last sync (a query or a controller's move
    // asks for one each time), bodies first, then the own objects (with the triggers of the bodies
    // just moved), each in its list's order.
    syncedEntries_ += TakeInListOrder<BodyState>(movedBodies_, [this](BodyState& b) { SyncBody(b); });
    syncedEntries_ += TakeInListOrder<ColliderState>(movedObjects_, [this](ColliderState& c) { SyncObject(c); });
}

void PhysicsRegistry::SyncBody(BodyState& b) {
    Transform* t = b.owner->transform();
    const uint32_t version = t->worldVersion();  // read even when left alone: the next move queues it again
    // A body outside the world is left alone; AddBodyToWorld queues it again when it enters.
    if (!b.inWorld || version == b.checkedVersion) return;
    b.checkedVersion = version;
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    // A pose written by SyncFromBullet ends here, as it was recorded there. Without this check
    // each simulated body would be woken by its own motion and never fall asleep.
    if (p == b.syncedPosition && q == b.syncedRotation) return;
    b.syncedPosition = p;
    b.syncedRotation = q;
    b.body->setWorldTransform(ToBt(p, q));
    // A kinematic body keeps its old interpolation pose so that Bullet can derive a velocity from
    // the move: 0.1 m in a 0.02 s step is 5 m/s, which it passes on to what it pushes. A dynamic
    // body is teleported, with no such velocity.
    if (!b.owner->isKinematic()) b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.body->activate(true);  // moved: awake
    bullet_.UpdateBounds(b.body.get());
    // Their queue is processed right after the bodies', so the triggers follow within the same
    // SyncToBullet.
    QueueTriggersOf(b);
}

void PhysicsRegistry::SyncObject(ColliderState& c) {
    if (c.kind == ObjectKind::BodyTrigger) {
        FollowBody(c);
        return;
    }
    Transform* t = c.owner->transform();
    const uint32_t version = t->worldVersion();
    if (version == c.checkedVersion) return;  // moved and back, or already synced by its controller
    if (!(t->lossyScale() == c.syncedScale)) {
        // A new scale needs a new shape: rebuild the object (it moves to the list's end).
        Detach(c);
        Attach(c);
        return;
    }
    const Vector3 p = t->position();
    // A controller's capsule stays upright however its transform is turned.
    const Quaternion q = c.kind == ObjectKind::Controller ? Quaternion::identity() : t->rotation();
    c.checkedVersion = version;
    if (p == c.syncedPosition && q == c.syncedRotation) return;
    c.syncedPosition = p;
    c.syncedRotation = q;
    const bool solid = c.kind == ObjectKind::Static;
    if (solid) WakeBodiesTouching(*c.object);  // what rested on it
    c.object->setWorldTransform(ToBt(p, q));
    if (solid) WakeBodiesTouching(*c.object);  // what it moved into
    bullet_.UpdateBounds(c.object.get());
}

// Compares bounding boxes, not shapes, so it may wake a body that is merely close. The 0.05 margin
// covers small gaps: a crate resting 0.02 above the floor's box is still found.
void PhysicsRegistry::WakeBodiesTouching(const btCollisionObject& o) {
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    const btVector3 margin(0.05f, 0.05f, 0.05f);
    lo -= margin;
    hi += margin;
    for (BodyState* b : bodyList_) {
        if (!b->inWorld || b->body.get() == &o || b->body->isActive()) continue;
        btVector3 blo, bhi;
        b->body->getCollisionShape()->getAabb(b->body->getWorldTransform(), blo, bhi);
        if (TestAabbAgainstAabb2(lo, hi, blo, bhi)) b->body->activate(true);
    }
}

void PhysicsRegistry::WakeBodyOf(const Collider* c) {
    const ColliderState* s = StateOf(c);
    if (s && s->body && !s->body->owner->isKinematic()) s->body->body->activate(true);
}

void PhysicsRegistry::WakeAllBodies() {
    for (BodyState* b : bodyList_)
        if (!b->owner->isKinematic()) b->body->activate(true);
}

void PhysicsRegistry::BeforeStep() {
    for (BodyState* b : bodyList_) {
        if (!b->inWorld) continue;
        // Saved for VelocityOf before collisions in the step can change it.
        b->preStepVelocity = FromBt(b->body->getLinearVelocity());
        // Bullet divides a force by the mass, so an acceleration is multiplied by it first: 3 m/s²
        // on a mass of 2 is a force of 6.
        if (b->accelerationForce.sqrMagnitude() > 0.0f && !b->owner->isKinematic())
            b->body->applyCentralForce(ToBt(b->accelerationForce * b->owner->mass()));
        // Cleared for kinematic bodies as well, so nothing builds up to be released when one turns
        // dynamic.
        b->accelerationForce = Vector3::zero();
    }
}

void PhysicsRegistry::SyncFromBullet() {
    for (BodyState* b : bodyList_) {
        // A sleeping body has not moved since the step that synced it.
        if (!b->inWorld || b->owner->isKinematic() || !b->body->isActive()) continue;
        const btTransform& tr = b->body->getWorldTransform();
        Transform* t = b->owner->transform();
        t->SetPositionAndRotation(FromBt(tr.getOrigin()), FromBt(tr.getRotation()));
        b->syncedPosition = t->position();
        b->syncedRotation = t->rotation();
        // The transform may round the pose: keep Bullet on exactly what the transform holds.
        b->body->setWorldTransform(ToBt(b->syncedPosition, b->syncedRotation));
    }
    // After all bodies, so each trigger is placed from its body's final pose. FollowBody skips
    // those whose body has not moved.
    for (ColliderState* c : bodyTriggers_) FollowBody(*c);
}

// Places the capsule at once, so that queries between a controller's moves find it where it now
// stands. The pose is recorded, so the next sync finds it unchanged.
void PhysicsRegistry::ControllerMoved(ColliderState& cc) {
    if (!cc.object) return;
    cc.syncedPosition = cc.owner->transform()->position();
    cc.syncedRotation = Quaternion::identity();
    cc.object->setWorldTransform(ToBt(cc.syncedPosition, cc.syncedRotation));
    bullet_.UpdateBounds(cc.object.get());
}

}  // namespace cs
