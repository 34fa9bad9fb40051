#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/PhysicsTypes.h"

namespace cs {

class Rigidbody;
class PhysicsWorld;

struct JointSpring {
    float spring = 0.0f;          ///< torque per radian towards targetPosition
    float damper = 0.0f;
    float targetPosition = 0.0f;  ///< degrees
    static void Describe(Fields<JointSpring>& f) {
        f.Add("spring", &JointSpring::spring).Add("damper", &JointSpring::damper).Add("targetPosition", &JointSpring::targetPosition);
    }
};

struct JointLimits {
    float min = 0.0f;  ///< degrees
    float max = 0.0f;
    static void Describe(Fields<JointLimits>& f) { f.Add("min", &JointLimits::min).Add("max", &JointLimits::max); }
};

/// Hinges the body on this object to connectedBody (or to the world) about axis through anchor,
/// both in this object's local space; an optional spring pulls it back to its target angle.
class HingeJoint : public Behaviour {
    CS_COMPONENT(HingeJoint, Behaviour)
public:
    static void Describe(Fields<HingeJoint>& f);

    Ref<Rigidbody> connectedBody;
    Vector3 anchor;
    Vector3 axis{1, 0, 0};
    bool useSpring = false;
    JointSpring spring;
    bool useLimits = false;
    JointLimits limits;

    /// Current angle about the axis in degrees (0 at creation).
    float angle() const;
    /// Rebuilds the joint after its settings changed.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    PhysicsWorld* world_ = nullptr;
    PhysicsHandle handle_;
};

}  // namespace cs
