#pragma once
#include <vector>

#include "platform/physics/Collider.h"

class btTriangleMesh;

namespace cs {

/// A static triangle mesh in the object's local space (three indices per triangle).
class MeshCollider : public Collider {
    CS_COMPONENT(MeshCollider, Collider)
public:
    MeshCollider();
    ~MeshCollider() override;
    static void Describe(Fields<MeshCollider>& f);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    /// Replaces the mesh; indices out of range are dropped with a log line.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    mutable std::unique_ptr<btTriangleMesh> mesh_;
};

}  // namespace cs
