#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

class btCollisionShape;
class btCollisionObject;
class btCompoundShape;

namespace cs {

class Rigidbody;
class PhysicsWorld;

/// Base of every collider. A solid collider below a Rigidbody becomes part of that body's compound
/// shape; any other collider (static, trigger, controller) is its own collision object.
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

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// The shape in the collider's own frame, scaled by the transform's scale; its centre offset
    /// is applied separately (ShapeCenter).
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const = 0;
    virtual Vector3 ShapeCenter() const { return Vector3::zero(); }
    /// Call after a shape field changed at run time.
    void Rebuild();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    bool isTrigger_ = false;
    PhysicMaterial material_;

    // Runtime state owned by the world.
    Rigidbody* body_ = nullptr;                   ///< the body this collider is a solid part of or follows
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCompoundShape> offsetShape_;  ///< wraps shape_ when the centre is off the origin
    std::unique_ptr<btCollisionObject> object_;     ///< own object (static, trigger, controller)
    int objectKind_ = 0;
    bool registered_ = false;
    Vector3 syncedPosition_;
    Quaternion syncedRotation_;
    Vector3 syncedScale_;
};

}  // namespace cs
