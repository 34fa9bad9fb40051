#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace cs {

/// A static triangle mesh in the object's local space (three indices per triangle).
class MeshCollider : public Collider {
    CS_COMPONENT(MeshCollider, Collider)
public:
    static void Describe(Fields<MeshCollider>& f);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    /// Replaces the mesh; indices out of range are dropped with a log line.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);

public:  // for the physics world
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
};

}  // namespace cs
