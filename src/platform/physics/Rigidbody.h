#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/PhysicsTypes.h"

namespace cs {

class PhysicsWorld;
struct BodyState;

/// A simulated body. Its solid colliders (on its object and below, up to another body) form one
/// compound shape; its triggers follow it as their own objects. The component keeps its settings;
/// its world keeps the Bullet body under the component's handle.
class Rigidbody : public Component {
    CS_COMPONENT(Rigidbody, Component)
public:
    static void Describe(Fields<Rigidbody>& f);

    float mass() const { return mass_; }
    void SetMass(float m);
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool on);
    /// Off: the body's colliders touch nothing (no contacts, no triggers).
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool on);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    Vector3 position() const;
    /// Teleports the body (and its transform).
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    /// Kinematic bodies: moves to the pose during the next step (contacts see the motion).
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    /// Asleep: at rest long enough that the world stopped stepping it (never while kinematic).
    bool IsSleeping() const;
    void WakeUp();

    /// The entry of this body in its world (empty while the body is not in one).
    PhysicsHandle physicsHandle() const { return handle_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    BodyState* State() const;
    void SettingsChanged();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    /// Velocities set before the body entered a world.
    Vector3 pendingVelocity_;
    Vector3 pendingAngularVelocity_;
    PhysicsWorld* world_ = nullptr;
    PhysicsHandle handle_;
};

}  // namespace cs
