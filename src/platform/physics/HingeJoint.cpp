/*
 * Keeps a hinge's settings on the component and its Bullet constraint in the physics registry,
 * added on enable and removed on disable. The fields are plain data, so a change to them on a live
 * joint needs Refresh to rebuild the entry.
 */
#include "platform/physics/HingeJoint.h"

#include "platform/content/Register.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace cs {

CS_REGISTER_COMPONENT(HingeJoint)

void HingeJoint::Describe(Fields<HingeJoint>& f) {
    f.Add("connectedBody", &HingeJoint::connectedBody).Optional()  // unset joins the world
        .Add("anchor", &HingeJoint::anchor)
        .Add("axis", &HingeJoint::axis)
        .Add("useSpring", &HingeJoint::useSpring)
        .Add("spring", &HingeJoint::spring)
        .Add("useLimits", &HingeJoint::useLimits)
        .Add("limits", &HingeJoint::limits);
}

float HingeJoint::angle() const {
    const JointState* s = world_ ? world_->registry().joint(handle_) : nullptr;
    if (!s || !s->constraint) return 0.0f;
    // The constraint returns the angle from its last computed transforms, so they are brought up
    // to date before it is read.
    s->constraint->calculateTransforms();
    return s->constraint->getAngle(0) * Mathf::Rad2Deg;
}

void HingeJoint::Refresh() {
    if (!isActiveAndEnabled()) return;
    // The order matters: OnEnable returns at once while a handle is still held.
    OnDisable();
    OnEnable();
}

void HingeJoint::OnEnable() {
    if (handle_) return;
    world_ = &PhysicsWorld::Get();
    handle_ = world_->registry().AddJoint(this);
}

void HingeJoint::OnDisable() {
    if (world_) world_->registry().RemoveJoint(handle_);
    handle_ = {};
}

}  // namespace cs
