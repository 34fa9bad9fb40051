#pragma once
// Meshes built from arrays; setting the arrays again reuses their storage, so a mesh rebuilt every
// frame with the same counts allocates nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/GpuHandle.h"

namespace cs {

class Mesh;

/// One piece for Mesh::CombineMeshes: a sub-mesh and the matrix into the combined mesh's space.
struct CombineInstance {
    const Mesh* mesh = nullptr;
    int subMeshIndex = 0;
    Matrix4x4 transform;
};

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5, Torus = 6, Net = 7 };

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh& o);
    Mesh& operator=(const Mesh&) = delete;

    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Vector2>& uv2() const { return uv2_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    void SetVertices(const std::vector<Vector3>& v) { Assign(vertices_, v); }
    void SetNormals(const std::vector<Vector3>& v) { Assign(normals_, v); }
    void SetColors(const std::vector<Color>& v) { Assign(colors_, v); }
    void SetUVs(const std::vector<Vector2>& v) { Assign(uv_, v); }
    void SetUV2s(const std::vector<Vector2>& v) { Assign(uv2_, v); }
    /// Direct access for builders that fill arrays in place; call MarkChanged afterwards.
    std::vector<Vector3>& MutableVertices() { return vertices_; }
    std::vector<Vector3>& MutableNormals() { return normals_; }
    std::vector<Color>& MutableColors() { return colors_; }
    std::vector<Vector2>& MutableUVs() { return uv_; }
    std::vector<int>& MutableTriangles(int subMesh = 0);
    void MarkChanged() { ++version_; }

    /// Triangles of every sub-mesh, in order.
    std::vector<int> triangles() const;
    const std::vector<int>& GetTriangles(int subMesh) const;
    void SetTriangles(const std::vector<int>& tris, int subMesh = 0);
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int n);

    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }
    void RecalculateBounds();
    void RecalculateNormals();
    /// Empties the arrays, keeping their storage.
    void Clear();
    /// Hint that the mesh changes often (kept for content compatibility; storage is always reused).
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }
    uint64_t version() const { return version_; }

    /// Replaces this mesh by the pieces moved into its space: one sub-mesh in all, or one per piece.
    void CombineMeshes(const std::vector<CombineInstance>& pieces, bool mergeSubMeshes = true);

    /// Segments around the round primitives unless their user asks for another count.
    static constexpr int kDefaultSegments = 12;
    static constexpr int kMinSegments = 3;
    static constexpr int kMaxSegments = 64;
    /// A shared built-in primitive (unit size, centred) with segments around its round parts
    /// (clamped to kMinSegments..kMaxSegments; boxes, planes and quads have none).
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type, int segments = kDefaultSegments);
    /// Name lookup for content: "Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad", "Torus", "Net".
    static bool PrimitiveFromName(std::string_view name, PrimitiveType& out);
    static std::shared_ptr<Mesh> BuildPrimitive(PrimitiveType type, int segments = kDefaultSegments);
    /// The primitive this mesh was built as (copies keep it), or none.
    std::optional<PrimitiveType> primitiveType() const { return primitive_; }
    int primitiveSegments() const { return segments_; }

    mutable GpuHandle gpu;  ///< vertex array (a), vertex buffer (b), index buffer (c)

private:
    template <class T>
    void Assign(std::vector<T>& dst, const std::vector<T>& src) {
        dst.assign(src.begin(), src.end());
        ++version_;
    }
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<Vector2> uv2_;
    std::vector<std::vector<int>> subMeshes_{1};
    Bounds bounds_;
    uint64_t version_ = 1;
    bool dynamic_ = false;
    std::optional<PrimitiveType> primitive_;
    int segments_ = 0;
};

}  // namespace cs
