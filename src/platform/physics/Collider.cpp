/*
 * Ties a collider's settings to an entry in the physics registry: enabling adds the entry and
 * keeps its handle, disabling removes it, and the body and bounds lookups go through that handle.
 * Changing a setting on a live collider replaces the entry rather than editing it, so a handle
 * copied earlier should not be kept across a change.
 */
#include "platform/physics/Collider.h"

#include "platform/content/Register.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/CollisionFilter.h"
#include "platform/physics/PhysicsRegistry.h"
#include "platform/physics/PhysicsWorld.h"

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

Rigidbody* Collider::attachedRigidbody() const {
    const ColliderState* s = world_ ? world_->registry().collider(handle_) : nullptr;
    return s && s->body ? s->body->owner : nullptr;
}

Bounds Collider::bounds() const {
    const ColliderState* s = world_ ? world_->registry().collider(handle_) : nullptr;
    return s ? world_->registry().BoundsOf(*s) : Bounds();
}

void Collider::OnEnable() {
    if (handle_) return;
    world_ = &PhysicsWorld::Get();
    handle_ = world_->registry().AddCollider(this);
}

void Collider::OnDisable() {
    if (world_) world_->registry().RemoveCollider(handle_);
    handle_ = {};
}

void Collider::OnDestroy() {
    OnDisable();
    // A collider that was never enabled has no world_ but can still be named in ignored pairs, so
    // the world is then looked up through Find.
    if (PhysicsWorld* w = world_ ? world_ : PhysicsWorld::Find()) w->filter().Forget(this);
}

void Collider::Rebuild() {
    // Nothing to replace while disabled: the next OnEnable registers the collider with its current
    // settings.
    if (!handle_) return;
    world_->registry().RemoveCollider(handle_);
    handle_ = world_->registry().AddCollider(this);
}

}  // namespace cs
