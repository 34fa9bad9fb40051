/*
 * Stores a mesh's vertex arrays and per-sub-mesh index lists, and generates the built-in shapes.
 * Sub-meshes index one shared set of vertex arrays, so vertices must be in place before
 * SetTriangles checks indices against them. Replacing an array, clearing or resizing the sub-mesh
 * list raises version_; writing through the Mutable accessors does not, so such code calls
 * MarkChanged itself. Primitive looks a shape up in a cache and calls BuildPrimitive on a miss,
 * which runs BuildInto to append vertices and triangles through a Builder.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>

#include "platform/render/Texture.h"

namespace cs {

Mesh::~Mesh() {
    // Skipped when no owner is recorded or no release hook is installed.
    if (gpu.owner && GpuRelease::mesh) GpuRelease::mesh(gpu);
}

// gpu is left at its default, so two meshes never release the same handle, and version_ starts
// again at 1.
Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices_(o.vertices_), normals_(o.normals_), colors_(o.colors_), uv_(o.uv_), uv2_(o.uv2_),
      subMeshes_(o.subMeshes_), bounds_(o.bounds_), dynamic_(o.dynamic_), primitive_(o.primitive_), segments_(o.segments_) {}

// Growing the sub-mesh list may move it, so references returned earlier must not be kept across a
// call with a higher index. A negative index falls back to sub-mesh 0.
std::vector<int>& Mesh::MutableTriangles(int subMesh) {
    if (subMesh >= subMeshCount()) SetSubMeshCount(subMesh + 1);
    return subMeshes_[static_cast<size_t>(subMesh < 0 ? 0 : subMesh)];
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    // Static, so the reference returned for an index out of range stays valid.
    static const std::vector<int> none;
    return subMesh >= 0 && subMesh < subMeshCount() ? subMeshes_[static_cast<size_t>(subMesh)] : none;
}

void Mesh::SetTriangles(const std::vector<int>& tris, int subMesh) {
    if (subMesh < 0) return;
    Assign(MutableTriangles(subMesh), tris);
    // Indices past the vertex array would read outside the buffers: drop whole triangles that do.
    auto& t = subMeshes_[static_cast<size_t>(subMesh)];
    // Drops a trailing partial triangle: 7 indices become 6.
    t.resize(t.size() - t.size() % 3);
    int n = vertexCount();
    // Compacts in place; w never passes i, so no unread index is overwritten. With 4 vertices,
    // {0,1,2, 2,3,4, 0,2,3} becomes {0,1,2, 0,2,3}.
    size_t w = 0;
    for (size_t i = 0; i < t.size(); i += 3) {
        if (t[i] < 0 || t[i + 1] < 0 || t[i + 2] < 0 || t[i] >= n || t[i + 1] >= n || t[i + 2] >= n) continue;
        t[w++] = t[i];
        t[w++] = t[i + 1];
        t[w++] = t[i + 2];
    }
    t.resize(w);
    // SetVertices leaves the bounds alone, so they are refreshed here. This also replaces bounds
    // given to SetBounds.
    RecalculateBounds();
}

void Mesh::SetSubMeshCount(int n) {
    // At least one sub-mesh remains, so sub-mesh 0 can be indexed without a check. Shrinking
    // discards the lists past the end.
    subMeshes_.resize(static_cast<size_t>(n < 1 ? 1 : n));
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

// Sums the face normals at each vertex, then normalizes. Triangles sharing a vertex index blend
// smoothly, while vertices duplicated at one position keep separate normals. Indices are not
// checked here, so they must already be within the vertex array.
void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vector3::zero());
    for (const auto& s : subMeshes_)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const Vector3& a = vertices_[static_cast<size_t>(s[i])];
            const Vector3& b = vertices_[static_cast<size_t>(s[i + 1])];
            const Vector3& c = vertices_[static_cast<size_t>(s[i + 2])];
            // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out.
            Vector3 n = Vector3::Cross(b - a, c - a);
            // The cross product is left unnormalized: its length is twice the triangle's area, so
            // larger faces weigh more.
            for (int k = 0; k < 3; ++k) normals_[static_cast<size_t>(s[i + k])] += n;
        }
    for (Vector3& n : normals_) n = n.normalized();
    ++version_;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    uv2_.clear();
    // Only the lists are emptied; the number of sub-meshes stays.
    for (auto& s : subMeshes_) s.clear();
    bounds_ = Bounds();
    ++version_;
}

void Mesh::CombineMeshes(const std::vector<CombineInstance>& pieces, bool mergeSubMeshes) {
    // The target is emptied before the pieces are read, so it must not be one of them.
    Clear();
    SetSubMeshCount(mergeSubMeshes ? 1 : static_cast<int>(pieces.size()));
    // Found before copying, because the optional arrays must end up either empty or as long as the
    // vertex array. If one piece has colours, vertices without one get white.
    bool anyColors = false, anyUv2 = false;
    for (const auto& p : pieces) {
        anyColors = anyColors || (p.mesh && !p.mesh->colors_.empty());
        anyUv2 = anyUv2 || (p.mesh && !p.mesh->uv2_.empty());
    }
    for (size_t k = 0; k < pieces.size(); ++k) {
        const CombineInstance& p = pieces[k];
        std::vector<int>& tris = subMeshes_[mergeSubMeshes ? 0 : k];
        // A piece without a mesh still keeps its empty sub-mesh when not merging, so sub-mesh k
        // matches piece k.
        if (!p.mesh) continue;
        const Mesh& m = *p.mesh;
        // Taken before this piece's vertices are appended. After a first piece of 24 vertices,
        // index 0 of the second becomes 24.
        int base = vertexCount();
        // The inverse transpose keeps normals perpendicular to the surface under non-uniform
        // scale.
        Matrix4x4 normalMatrix = p.transform.inverse().transpose();
        // Copies the whole vertex array even though only one sub-mesh's triangles follow, so two
        // pieces from one mesh duplicate its vertices.
        for (size_t i = 0; i < m.vertices_.size(); ++i) {
            vertices_.push_back(p.transform.MultiplyPoint3x4(m.vertices_[i]));
            normals_.push_back(i < m.normals_.size() ? normalMatrix.MultiplyVector(m.normals_[i]).normalized() : Vector3{0, 0, -1});
            uv_.push_back(i < m.uv_.size() ? m.uv_[i] : Vector2{});
            if (anyColors) colors_.push_back(i < m.colors_.size() ? m.colors_[i] : Color::white());
            if (anyUv2) uv2_.push_back(i < m.uv2_.size() ? m.uv2_[i] : Vector2{});
        }
        for (int t : m.GetTriangles(p.subMeshIndex)) tris.push_back(base + t);
    }
    RecalculateBounds();
    ++version_;
}

// ---------------------------------------------------------------- primitives

namespace {

// Appends to all three vertex arrays together so they stay equal in length. t refers into the
// mesh's sub-mesh list, which must not be resized while the builder is in use.
struct Builder {
    Mesh& m;
    std::vector<int>& t;
    int Add(Vector3 p, Vector3 n, Vector2 uv) {
        m.MutableVertices().push_back(p);
        m.MutableNormals().push_back(n);
        m.MutableUVs().push_back(uv);
        return m.vertexCount() - 1;
    }
    /// Clockwise when seen from the side the normal points to.
    void Tri(int a, int b, int c) { t.insert(t.end(), {a, b, c}); }
};

/// A surface of revolution around y: profile(v) gives (radius, height, normal radial, normal y).
template <class F>
void Revolve(Builder& b, int segments, int rings, F profile) {
    int base = b.m.vertexCount();
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / rings;
        auto [radius, y, nr, ny] = profile(v);
        // Runs to segments inclusive: the last column repeats the first position with u = 1
        // instead of 0, so the texture does not wrap backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / segments;
            float a = u * 2 * Mathf::PI;
            Vector3 dir{std::cos(a), 0, std::sin(a)};
            b.Add({dir.x * radius, y, dir.z * radius}, Vector3{dir.x * nr, ny, dir.z * nr}.normalized(), {u, v});
        }
    }
    int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // i0 and i1 are neighbours on one ring, i2 and i3 lie above them on the next. The
            // winding faces outwards only if the profile's height rises with v.
            int i0 = base + r * row + s, i1 = i0 + 1, i2 = i0 + row, i3 = i2 + 1;
            // Angle runs anticlockwise seen from above (+y) in a left-handed frame: (x, z) = (cos, sin).
            b.Tri(i0, i2, i1);
            b.Tri(i1, i2, i3);
        }
}

void Disc(Builder& b, float y, float radius, bool up, int segments) {
    int centre = b.Add({0, y, 0}, {0, up ? 1.0f : -1.0f, 0}, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        float a = static_cast<float>(s) / segments * 2 * Mathf::PI;
        b.Add({std::cos(a) * radius, y, std::sin(a) * radius}, {0, up ? 1.0f : -1.0f, 0},
              {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
    }
    for (int s = 0; s < segments; ++s) {
        // Rim vertex s is centre + 1 + s. Reversing the order of the two rim vertices turns the
        // triangle to face the other way.
        if (up) b.Tri(centre, centre + s + 2, centre + s + 1);
        else b.Tri(centre, centre + s + 1, centre + s + 2);
    }
}

// up x right must equal n, otherwise the triangles face inwards. For n = -z, right = +x and up =
// +y satisfy this.
void Face(Builder& b, Vector3 n, Vector3 right, Vector3 up) {
    Vector3 c = n * 0.5f;
    int i0 = b.Add(c - right * 0.5f - up * 0.5f, n, {0, 0});
    int i1 = b.Add(c - right * 0.5f + up * 0.5f, n, {0, 1});
    int i2 = b.Add(c + right * 0.5f + up * 0.5f, n, {1, 1});
    int i3 = b.Add(c + right * 0.5f - up * 0.5f, n, {1, 0});
    b.Tri(i0, i1, i2);
    b.Tri(i0, i2, i3);
}

void BuildInto(Mesh& m, PrimitiveType type, int segments) {
    Builder b{m, m.MutableTriangles(0)};
    switch (type) {
        case PrimitiveType::Sphere:
            // 12 segments give 8 rings; v from 0 to 1 sweeps latitude from -90 to 90 degrees,
            // bottom to top.
            Revolve(b, segments, std::max(2, segments * 2 / 3), [](float v) {
                float a = (v - 0.5f) * Mathf::PI;
                return std::array<float, 4>{std::cos(a) * 0.5f, std::sin(a) * 0.5f, std::cos(a), std::sin(a)};
            });
            break;
        case PrimitiveType::Capsule:  // radius 0.5, height 2; rings in thirds (cap, side, cap)
            // A multiple of 3 puts ring boundaries at v = 1/3 and 2/3, where cap meets side. Both
            // formulas give radius 0.5 and height -0.5 or 0.5 there, so rounding into either
            // branch does no harm.
            Revolve(b, segments, 3 * std::max(1, segments / 4), [](float v) {
                if (v < 1.0f / 3) {
                    float a = (v * 3 - 1) * Mathf::PI * 0.5f;
                    return std::array<float, 4>{std::cos(a) * 0.5f, -0.5f + std::sin(a) * 0.5f, std::cos(a), std::sin(a)};
                }
                if (v > 2.0f / 3) {
                    float a = (v * 3 - 2) * Mathf::PI * 0.5f;
                    return std::array<float, 4>{std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f, std::cos(a), std::sin(a)};
                }
                return std::array<float, 4>{0.5f, (v * 3 - 1.5f), 1, 0};
            });
            break;
        case PrimitiveType::Cylinder:  // radius 0.5, height 2
            Revolve(b, segments, 1, [](float v) { return std::array<float, 4>{0.5f, v * 2 - 1, 1, 0}; });
            // The discs add their own rim vertices, so the edge keeps separate side and cap
            // normals and stays sharp.
            Disc(b, 1, 0.5f, true, segments);
            Disc(b, -1, 0.5f, false, segments);
            break;
        case PrimitiveType::Cube:
            Face(b, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
            Face(b, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0});
            Face(b, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
            Face(b, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0});
            Face(b, {0, 1, 0}, {1, 0, 0}, {0, 0, 1});
            Face(b, {0, -1, 0}, {1, 0, 0}, {0, 0, -1});
            break;
        case PrimitiveType::Plane: {  // 10 x 10 on the x-z plane, facing up
            constexpr int n = 10;
            for (int z = 0; z <= n; ++z)
                for (int x = 0; x <= n; ++x)
                    b.Add({x - 5.0f, 0, z - 5.0f}, {0, 1, 0}, {x / 10.0f, z / 10.0f});
            for (int z = 0; z < n; ++z)
                for (int x = 0; x < n; ++x) {
                    // Indices start at 0 without a base, which relies on the mesh being empty on
                    // entry.
                    int i0 = z * (n + 1) + x;
                    b.Tri(i0, i0 + n + 1, i0 + n + 2);
                    b.Tri(i0, i0 + n + 2, i0 + 1);
                }
            break;
        }
        case PrimitiveType::Quad: {  // 1 x 1 on the x-y plane, facing -z (towards a camera looking +z)
            Vector3 n{0, 0, -1};
            int i0 = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
            int i1 = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
            int i2 = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
            int i3 = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
            b.Tri(i0, i1, i2);
            b.Tri(i0, i2, i3);
            break;
        }
        case PrimitiveType::Net:  // open tube hanging from its rim: radius 0.5 at y 0, 0.35 at y -1
            // The radius grows 0.15 per unit of height, so the perpendicular is (1, -0.15), tilted
            // slightly down.
            Revolve(b, segments, 4, [](float v) { return std::array<float, 4>{0.35f + 0.15f * v, v - 1, 1, -0.15f}; });
            break;
        case PrimitiveType::Torus: {  // ring radius 0.5, tube radius 0.15, around y
            const int rings = std::max(3, segments / 2);
            int base = m.vertexCount();
            for (int r = 0; r <= rings; ++r) {
                float t = static_cast<float>(r) / rings * 2 * Mathf::PI;
                for (int s = 0; s <= segments; ++s) {
                    float a = static_cast<float>(s) / segments * 2 * Mathf::PI;
                    Vector3 dir{std::cos(a), 0, std::sin(a)};
                    // t turns around the tube: 0 is the outer side and a quarter turn the top. n
                    // is already unit length.
                    Vector3 n = dir * std::cos(t) + Vector3{0, std::sin(t), 0};
                    b.Add(dir * 0.5f + n * 0.15f, n, {static_cast<float>(s) / segments, static_cast<float>(r) / rings});
                }
            }
            int row = segments + 1;
            for (int r = 0; r < rings; ++r)
                for (int s = 0; s < segments; ++s) {
                    int i0 = base + r * row + s, i1 = i0 + 1, i2 = i0 + row, i3 = i2 + 1;
                    b.Tri(i0, i2, i1);
                    b.Tri(i1, i2, i3);
                }
            break;
        }
    }
    m.RecalculateBounds();
    m.MarkChanged();
}

// Indexed by the enum's value in both directions, so the order must match PrimitiveType.
constexpr std::array<const char*, 8> kPrimitiveNames{"Sphere", "Capsule", "Cylinder", "Cube",
                                                      "Plane",  "Quad",    "Torus",    "Net"};

bool IsRound(PrimitiveType t) {
    return t != PrimitiveType::Cube && t != PrimitiveType::Plane && t != PrimitiveType::Quad;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::BuildPrimitive(PrimitiveType type, int segments) {
    // Shapes without round parts record 0 segments.
    segments = IsRound(type) ? std::clamp(segments, kMinSegments, kMaxSegments) : 0;
    auto m = std::make_shared<Mesh>();
    m->name = kPrimitiveNames[static_cast<size_t>(type)];
    m->primitive_ = type;
    m->segments_ = segments;
    BuildInto(*m, type, segments);
    return m;
}

// The result is shared, so changing it changes it for every holder; BuildPrimitive returns a
// separate mesh.
std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type, int segments) {
    // Built once per shape and segment count and shared by every user.
    static std::array<std::array<std::shared_ptr<Mesh>, kMaxSegments + 1>, kPrimitiveNames.size()> cache;
    // Clamping must come before indexing: 100 becomes 64, the last slot. Flat shapes all use slot
    // 0, so any requested count finds the same mesh.
    segments = IsRound(type) ? std::clamp(segments, kMinSegments, kMaxSegments) : 0;
    auto& m = cache[static_cast<size_t>(type)][static_cast<size_t>(segments)];
    if (!m) m = BuildPrimitive(type, segments);
    return m;
}

// The match is exact and case-sensitive; out is left untouched when nothing matches.
bool Mesh::PrimitiveFromName(std::string_view name, PrimitiveType& out) {
    for (size_t i = 0; i < kPrimitiveNames.size(); ++i)
        if (name == kPrimitiveNames[i]) {
            out = static_cast<PrimitiveType>(i);
            return true;
        }
    return false;
}

}  // namespace cs
