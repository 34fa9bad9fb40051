#pragma once
#include "platform/physics/Collider.h"

namespace cs {

/// A sphere around center (scaled by the largest axis of the transform's scale).
class SphereCollider : public Collider {
    CS_COMPONENT(SphereCollider, Collider)
public:
    static void Describe(Fields<SphereCollider>& f);
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    bool ContainsPoint(const Vector3& worldPoint) const override;

public:  // for the physics world
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return center_; }

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace cs
