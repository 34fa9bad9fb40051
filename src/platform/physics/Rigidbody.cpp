/*
 * Keeps a body's settings in the component and mirrors them to a Bullet body while the handle
 * leads to one. Setters store the value first and then tell the registry, so they also work before
 * the body is enabled. Velocities set without a body wait in the pending fields until OnEnable
 * hands them over. Forces are different: without a body, or on a kinematic one, they are dropped.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsRegistry.h"
#include "platform/physics/PhysicsWorld.h"

namespace cs {

CS_REGISTER_COMPONENT(Rigidbody)

void Rigidbody::Describe(Fields<Rigidbody>& f) {
    f.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass);
    f.Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag);
    f.Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag);
    f.Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity);
    f.Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetKinematic);
    f.Property("detectCollisions", &Rigidbody::detectCollisions, &Rigidbody::SetDetectCollisions);
    f.Property("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints);
}

// Looked up anew on each call, so no pointer to an entry outlives it in the component. A null
// world_ means the body was never enabled; after OnDisable world_ stays set and the empty handle
// has to give the answer.
BodyState* Rigidbody::State() const { return world_ ? world_->registry().body(handle_) : nullptr; }

void Rigidbody::SettingsChanged() {
    if (BodyState* s = State()) world_->registry().ApplyBodySettings(*s);
}

void Rigidbody::SetMass(float m) {
    // Bullet takes a mass of zero to mean a static body, so the mass stays just above it. Zero,
    // negative numbers and NaN all end up as 1e-7, as the comparison is false for each.
    mass_ = m > 1e-7f ? m : 1e-7f;
    SettingsChanged();
}
void Rigidbody::SetDrag(float d) {
    drag_ = d < 0.0f ? 0.0f : d;
    SettingsChanged();
}
void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = d < 0.0f ? 0.0f : d;
    SettingsChanged();
}
void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    SettingsChanged();
}
void Rigidbody::SetKinematic(bool on) {
    // An unchanged flag returns first, so KinematicChanged runs for real switches only.
    if (on == isKinematic_) return;
    isKinematic_ = on;
    if (BodyState* s = State()) world_->registry().KinematicChanged(*s);
}
void Rigidbody::SetDetectCollisions(bool on) {
    detectCollisions_ = on;
    // A sleeper that loses its contacts has to be simulated again before it can fall.
    WakeUp();
}
void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    SettingsChanged();
}

Vector3 Rigidbody::velocity() const {
    const BodyState* s = State();
    return s ? FromBt(s->body->getLinearVelocity()) : pendingVelocity_;
}
void Rigidbody::SetVelocity(const Vector3& v) {
    BodyState* s = State();
    if (!s) {
        pendingVelocity_ = v;
        return;
    }
    if (isKinematic_) return;
    const btVector3 bv = ToBt(v);
    if (bv == s->body->getLinearVelocity()) return;  // the same velocity leaves a sleeper asleep
    s->body->setLinearVelocity(bv);
    // Setting a velocity does not wake a Bullet body by itself; without this a sleeper would keep
    // the new velocity and stay put.
    s->body->activate(true);
}
Vector3 Rigidbody::angularVelocity() const {
    const BodyState* s = State();
    return s ? FromBt(s->body->getAngularVelocity()) : pendingAngularVelocity_;
}
void Rigidbody::SetAngularVelocity(const Vector3& w) {
    BodyState* s = State();
    if (!s) {
        pendingAngularVelocity_ = w;
        return;
    }
    if (isKinematic_) return;
    const btVector3 bw = ToBt(w);
    if (bw == s->body->getAngularVelocity()) return;
    s->body->setAngularVelocity(bw);
    s->body->activate(true);
}

Vector3 Rigidbody::position() const {
    const BodyState* s = State();
    return s ? FromBt(s->body->getWorldTransform().getOrigin()) : transform()->position();
}
void Rigidbody::SetPosition(const Vector3& p) { transform()->SetPosition(p); }
Quaternion Rigidbody::rotation() const {
    const BodyState* s = State();
    return s ? FromBt(s->body->getWorldTransform().getRotation()) : transform()->rotation();
}
void Rigidbody::SetRotation(const Quaternion& q) { transform()->SetRotation(q); }
void Rigidbody::MovePosition(const Vector3& p) { transform()->SetPosition(p); }
void Rigidbody::MoveRotation(const Quaternion& q) { transform()->SetRotation(q); }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    BodyState* s = State();
    // A zero force returns before the wake-up, so code that adds one every step lets the body
    // sleep.
    if (!s || isKinematic_ || force.sqrMagnitude() == 0.0f) return;
    btRigidBody& b = *s->body;
    b.activate(true);
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(ToBt(force)); break;
        // Collected on the body's entry and not applied here, unlike the other modes.
        case ForceMode::Acceleration: s->accelerationForce += force; break;
        // Bullet divides an impulse by the mass: 10 on a mass of 2 adds 5 to the velocity, where
        // VelocityChange would add the full 10.
        case ForceMode::Impulse: b.applyCentralImpulse(ToBt(force)); break;
        // setLinearVelocity ignores the linear factor, so it is multiplied in here to keep frozen
        // axes still: with a factor of (1, 0, 1), a change of (2, 3, 0) adds (2, 0, 0).
        case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + ToBt(force) * b.getLinearFactor()); break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    BodyState* s = State();
    if (!s || isKinematic_ || torque.sqrMagnitude() == 0.0f) return;
    btRigidBody& b = *s->body;
    b.activate(true);
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: b.applyTorque(t); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
        case ForceMode::Acceleration:
            // Turned into the velocity gained over one fixed step, with no regard to inertia: 10
            // with a step of 0.02 adds 0.2.
            b.setAngularVelocity(b.getAngularVelocity() + t * Time::fixedDeltaTime * b.getAngularFactor());
            break;
        case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor()); break;
    }
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    const BodyState* s = State();
    if (!s || isKinematic_) return;
    AddForce(force, mode);
    // The lever arm runs from the body's origin to the point. An arm of (0, 1, 0) and a force of
    // (1, 0, 0) give a torque of (0, 0, -1); a force aimed through the origin gives zero, which
    // AddTorque ignores.
    const Vector3 arm = position - FromBt(s->body->getWorldTransform().getOrigin());
    AddTorque(Vector3::Cross(arm, force), mode);
}

bool Rigidbody::IsSleeping() const {
    const BodyState* s = State();
    // A body outside the Bullet world is not stepped either, but that does not count as sleep.
    return s && s->inWorld && !s->body->isActive();
}

void Rigidbody::WakeUp() {
    if (BodyState* s = State(); s && !isKinematic_) s->body->activate(true);
}

void Rigidbody::OnEnable() {
    // A second call while the body has its entry must not add another one.
    if (handle_) return;
    world_ = &PhysicsWorld::Get();
    handle_ = world_->registry().AddBody(this);
    // The handle has to be set by now: without it State() finds no body, and SetVelocity would
    // only write the pending field that is cleared below.
    SetVelocity(pendingVelocity_);
    SetAngularVelocity(pendingAngularVelocity_);
    pendingVelocity_ = pendingAngularVelocity_ = Vector3::zero();
}

void Rigidbody::OnDisable() {
    // A body destroyed without ever being enabled gets here through OnDestroy with no world.
    if (world_) world_->registry().RemoveBody(handle_);
    // The empty handle lets the next OnEnable add the body again.
    handle_ = {};
}

void Rigidbody::OnDestroy() { OnDisable(); }

}  // namespace cs
