#pragma once
#include "platform/physics/Collider.h"

namespace cs {

/// A capsule around center along one local axis (direction 0 = x, 1 = y, 2 = z); height includes the caps.
class CapsuleCollider : public Collider {
    CS_COMPONENT(CapsuleCollider, Collider)
public:
    static void Describe(Fields<CapsuleCollider>& f);
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int d);
    bool ContainsPoint(const Vector3& worldPoint) const override;

public:  // for the physics world
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return center_; }

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace cs
