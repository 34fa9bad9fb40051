#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/PhysicsTypes.h"

class btCollisionShape;

namespace cs {

class Rigidbody;
class PhysicsWorld;

/// Base of every collider. A solid collider below a Rigidbody becomes part of that body's compound
/// shape; any other collider (static, trigger, controller) is its own collision object. The
/// collider keeps its settings; its world keeps the Bullet side under the collider's handle.
class Collider : public Behaviour {
    CS_COMPONENT(Collider, Behaviour)
public:
    Collider();
    ~Collider() override;
    static void Describe(Fields<Collider>& f);

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool on);
    const PhysicMaterial& material() const { return material_; }
    void SetMaterial(const PhysicMaterial& m);
    /// The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// World-space bounding box (empty while the collider is not in the world).
    Bounds bounds() const;
    /// True when the world point lies inside the collider's volume (meshes have none).
    virtual bool ContainsPoint(const Vector3& /*worldPoint*/) const { return false; }

    /// The shape in the collider's own frame, scaled by the transform's scale; its centre offset
    /// is applied separately (ShapeCenter). The world owns what this returns.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const = 0;
    virtual Vector3 ShapeCenter() const { return Vector3::zero(); }
    /// The entry of this collider in its world (empty while the collider is not in one).
    PhysicsHandle physicsHandle() const { return handle_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// Call after a shape field changed at run time.
    void Rebuild();
    PhysicsWorld* world() const { return world_; }

private:
    bool isTrigger_ = false;
    PhysicMaterial material_;
    PhysicsWorld* world_ = nullptr;
    PhysicsHandle handle_;
};

}  // namespace cs
