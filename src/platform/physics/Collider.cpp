#include "platform/physics/Collider.h"

#include "platform/content/Register.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace cs {

CS_REGISTER_COMPONENT(Collider)

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::Describe(Fields<Collider>& f) {
    f.Property("isTrigger", &Collider::isTrigger, &Collider::SetTrigger);
    f.Property("material", &Collider::material, &Collider::SetMaterial);
}

void Collider::SetTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    Rebuild();
}

void Collider::SetMaterial(const PhysicMaterial& m) {
    material_ = m;
    Rebuild();
}

Rigidbody* Collider::attachedRigidbody() const { return body_; }

Bounds Collider::bounds() const {
    Bounds b;
    btVector3 lo, hi;
    if (object_) {
        object_->getCollisionShape()->getAabb(object_->getWorldTransform(), lo, hi);
    } else if (body_ && body_->body_ && shape_) {
        // A compound child: its box in the body's frame, moved to the world.
        const btCompoundShape* compound = body_->compound_.get();
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (compound->getChildShape(i) == shape_.get())
                shape_->getAabb(body_->body_->getWorldTransform() * compound->getChildTransform(i), lo, hi);
    } else {
        return b;
    }
    b.SetMinMax(FromBt(lo), FromBt(hi));
    return b;
}

void Collider::OnEnable() { PhysicsWorld::Get().ColliderEnabled(this); }

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->ColliderDisabled(this);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->ColliderDestroyed(this);
}

void Collider::Rebuild() {
    if (!registered_) return;
    PhysicsWorld& w = PhysicsWorld::Get();
    w.ColliderDisabled(this);
    w.ColliderEnabled(this);
}

}  // namespace cs
