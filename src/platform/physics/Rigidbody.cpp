#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace cs {

CS_REGISTER_COMPONENT(Rigidbody)

namespace {
/// Bullet damping that removes the same share of speed per fixed step as drag does (1 - drag * dt).
float DampingFor(float drag) {
    const float dt = Time::fixedDeltaTime;
    const float keep = Mathf::Clamp(1.0f - drag * dt, 0.0f, 1.0f);
    return Mathf::Clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}
}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::Describe(Fields<Rigidbody>& f) {
    f.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass);
    f.Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag);
    f.Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag);
    f.Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity);
    f.Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetKinematic);
    f.Property("detectCollisions", &Rigidbody::detectCollisions, &Rigidbody::SetDetectCollisions);
    f.Property("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints);
}

void Rigidbody::SetMass(float m) {
    mass_ = m > 1e-7f ? m : 1e-7f;
    ApplyMassProperties();
}
void Rigidbody::SetDrag(float d) {
    drag_ = d < 0.0f ? 0.0f : d;
    ApplyDamping();
}
void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = d < 0.0f ? 0.0f : d;
    ApplyDamping();
}
void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    ApplyMassProperties();
}
void Rigidbody::SetKinematic(bool on) {
    if (on == isKinematic_) return;
    isKinematic_ = on;
    if (PhysicsWorld* w = PhysicsWorld::Find(); w && body_) w->BodyChanged(this);
}
void Rigidbody::SetDetectCollisions(bool on) { detectCollisions_ = on; }
void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    ApplyConstraints();
}

void Rigidbody::ApplyMassProperties() {
    if (!body_) return;
    btRigidBody& b = *body_;
    int flags = b.getCollisionFlags();
    if (isKinematic_) {
        b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setMassProps(0.0f, btVector3(0, 0, 0));
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        b.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia(0, 0, 0);
        const btCollisionShape* shape = b.getCollisionShape();
        if (compound_ && compound_->getNumChildShapes() == 1)
            compound_->getChildShape(0)->calculateLocalInertia(mass_, inertia);
        else if (shape && compound_ && compound_->getNumChildShapes() > 1)
            shape->calculateLocalInertia(mass_, inertia);
        b.setMassProps(mass_, inertia);
    }
    b.updateInertiaTensor();
    const Vector3 g = useGravity_ && !isKinematic_ && PhysicsWorld::Find() ? PhysicsWorld::Find()->gravity() : Vector3::zero();
    b.setGravity(ToBt(g));
    ApplyDamping();
    ApplyConstraints();
    b.setActivationState(DISABLE_DEACTIVATION);
}

void Rigidbody::ApplyDamping() {
    if (body_) body_->setDamping(DampingFor(drag_), DampingFor(angularDrag_));
}

void Rigidbody::ApplyConstraints() {
    if (!body_) return;
    using RC = RigidbodyConstraints;
    const auto free = [this](RC f) { return HasFlag(constraints_, f) ? 0.0f : 1.0f; };
    body_->setLinearFactor(btVector3(free(RC::FreezePositionX), free(RC::FreezePositionY), free(RC::FreezePositionZ)));
    body_->setAngularFactor(btVector3(free(RC::FreezeRotationX), free(RC::FreezeRotationY), free(RC::FreezeRotationZ)));
}

Vector3 Rigidbody::velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : pendingVelocity_; }
void Rigidbody::SetVelocity(const Vector3& v) {
    if (!body_) {
        pendingVelocity_ = v;
        return;
    }
    if (!isKinematic_) body_->setLinearVelocity(ToBt(v));
}
Vector3 Rigidbody::angularVelocity() const {
    return body_ ? FromBt(body_->getAngularVelocity()) : pendingAngularVelocity_;
}
void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!body_) {
        pendingAngularVelocity_ = w;
        return;
    }
    if (!isKinematic_) body_->setAngularVelocity(ToBt(w));
}

Vector3 Rigidbody::position() const {
    return body_ ? FromBt(body_->getWorldTransform().getOrigin()) : transform()->position();
}
void Rigidbody::SetPosition(const Vector3& p) { transform()->SetPosition(p); }
Quaternion Rigidbody::rotation() const {
    return body_ ? FromBt(body_->getWorldTransform().getRotation()) : transform()->rotation();
}
void Rigidbody::SetRotation(const Quaternion& q) { transform()->SetRotation(q); }
void Rigidbody::MovePosition(const Vector3& p) { transform()->SetPosition(p); }
void Rigidbody::MoveRotation(const Quaternion& q) { transform()->SetRotation(q); }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(ToBt(force)); break;
        case ForceMode::Acceleration: accelerationForce_ += force; break;
        case ForceMode::Impulse: body_->applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange:
            body_->setLinearVelocity(body_->getLinearVelocity() + ToBt(force) * body_->getLinearFactor());
            break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        case ForceMode::Acceleration:
            body_->setAngularVelocity(body_->getAngularVelocity() + t * Time::fixedDeltaTime * body_->getAngularFactor());
            break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
            break;
    }
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    AddForce(force, mode);
    const Vector3 arm = position - FromBt(body_->getWorldTransform().getOrigin());
    AddTorque(Vector3::Cross(arm, force), mode);
}

void Rigidbody::OnEnable() {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.BodyEnabled(this);
    ApplyMassProperties();
    SetVelocity(pendingVelocity_);
    SetAngularVelocity(pendingAngularVelocity_);
    pendingVelocity_ = pendingAngularVelocity_ = Vector3::zero();
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->BodyDisabled(this);
}

void Rigidbody::OnDestroy() { OnDisable(); }

}  // namespace cs
