#pragma once
#include <memory>

#include "platform/content/Fields.h"
#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace cs {

/// Holds the mesh its object's MeshRenderer draws. Content names a primitive ("Sphere") or none,
/// and the primitive's segments around ("segments", default 12: finer only where it shows).
class MeshFilter : public Component {
    CS_COMPONENT(MeshFilter, Component)
public:
    static void Describe(Fields<MeshFilter>& f);
    /// The mesh as shared with others.
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    /// A shared primitive is taken with this filter's segment count.
    void SetSharedMesh(const std::shared_ptr<Mesh>& m);
    int segments() const { return segments_; }
    /// Segments around a round primitive (3 to 64; other values are clamped with a log line).
    void SetSegments(int n);
    /// This filter's own mesh: a copy of the shared one made on first use (an empty mesh when there
    /// is none), or the mesh given to SetMesh.
    Mesh* mesh();
    /// Makes m this filter's own mesh (mesh() returns it without copying).
    void SetMesh(const std::shared_ptr<Mesh>& m) { mesh_ = m; owned_ = true; }

private:
    std::shared_ptr<Mesh> mesh_;
    bool owned_ = false;
    int segments_ = Mesh::kDefaultSegments;
};

}  // namespace cs
