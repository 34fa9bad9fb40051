/*
 * Holds a box as a center and a size, from which the physics world gets a Bullet shape and,
 * separately, the offset to place it at.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace cs {

/// An oriented box around center.
class BoxCollider : public Collider {
    CS_COMPONENT(BoxCollider, Collider)
public:
    static void Describe(Fields<BoxCollider>& f);
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& s);
    bool ContainsPoint(const Vector3& worldPoint) const override;

public:  // for the physics world
    // The caller owns the returned shape.
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    // The center as stored: unlike BuildShape, this takes no scale, so none is applied here.
    Vector3 ShapeCenter() const override { return center_; }

private:
    Vector3 center_;
    Vector3 size_{1, 1, 1};
};

}  // namespace cs
