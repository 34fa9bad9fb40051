/*
 * Collects decals and rebuilds one mesh from the full list at each addition, so the cost of an Add
 * grows with the number already held. Waking empties the list.
 */
#include "presentation/Decals.h"

#include <memory>

#include "platform/content/Register.h"
#include "platform/render/Mesh.h"

namespace cs {

CS_REGISTER_COMPONENT(Decals)

void Decals::Describe(Fields<Decals>& f) { f.Add("meshFilter", &Decals::meshFilter); }

void Decals::Awake() { decals.clear(); }

void Decals::Add(const Vector3& position, const Vector3& normal, float radius) {
    decals.emplace_back(position, normal, radius);
    UpdateMesh();
}

void Decals::UpdateMesh() {
    // Per decal: corners 0-1-2 and 2-3-0, each corner with the uv of its offset signs.
    static constexpr int kCorner[6] = {0, 1, 2, 2, 3, 0};
    // Indexed by corner number, in the order Decal fills them: corner 1 at (-radius, +radius) gets
    // uv (0, 1).
    static constexpr Vector2 kUv[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    vertices.reserve(decals.size() * 6);
    uvs.reserve(decals.size() * 6);
    triangles.reserve(decals.size() * 6);
    for (const Decal& d : decals)
        for (int c : kCorner) {
            // Vertices are not shared, so the index is the vertex count before the push: the
            // second decal takes indices 6 to 11.
            triangles.push_back(static_cast<int>(vertices.size()));
            vertices.push_back(d.corners[static_cast<size_t>(c)]);
            uvs.push_back(kUv[c]);
        }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Decals";
    if (MeshFilter* filter = meshFilter.get()) filter->SetSharedMesh(mesh);
    mesh->SetVertices(vertices);
    mesh->SetUVs(uvs);
    mesh->SetTriangles(triangles);
    mesh->RecalculateBounds();
}

}  // namespace cs
