#include "platform/physics/HingeJoint.h"

#include "platform/content/Register.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace cs {

CS_REGISTER_COMPONENT(HingeJoint)

HingeJoint::HingeJoint() = default;
HingeJoint::~HingeJoint() = default;

void HingeJoint::Describe(Fields<HingeJoint>& f) {
    f.Add("connectedBody", &HingeJoint::connectedBody)
        .Add("anchor", &HingeJoint::anchor)
        .Add("axis", &HingeJoint::axis)
        .Add("useSpring", &HingeJoint::useSpring)
        .Add("spring", &HingeJoint::spring)
        .Add("useLimits", &HingeJoint::useLimits)
        .Add("limits", &HingeJoint::limits);
}

float HingeJoint::angle() const {
    if (!constraint_) return 0.0f;
    constraint_->calculateTransforms();
    return constraint_->getAngle(0) * Mathf::Rad2Deg;
}

void HingeJoint::Refresh() {
    if (!isActiveAndEnabled()) return;
    PhysicsWorld& w = PhysicsWorld::Get();
    w.JointDisabled(this);
    w.JointEnabled(this);
}

void HingeJoint::OnEnable() { PhysicsWorld::Get().JointEnabled(this); }

void HingeJoint::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->JointDisabled(this);
}

}  // namespace cs
