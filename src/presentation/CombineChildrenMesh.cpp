#include "presentation/CombineChildrenMesh.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/content/Register.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/DontCombineThisGameObject.h"

namespace cs {

CS_REGISTER_COMPONENT(CombineChildrenMesh)

namespace {

/// The pieces drawn with one material.
struct MaterialGroup {
    std::shared_ptr<Material> material;
    std::vector<CombineInstance> pieces;
};
/// Material groups in the order their materials were first met.
using LightmapGroup = std::vector<MaterialGroup>;

MaterialGroup& GroupFor(LightmapGroup& groups, const std::shared_ptr<Material>& material) {
    for (MaterialGroup& g : groups)
        if (g.material == material) return g;
    groups.push_back({material, {}});
    return groups.back();
}

/// Puts the merged mesh and its material on go, adding a filter and a renderer where missing.
void Show(GameObject* go, std::shared_ptr<Mesh> mesh, const MaterialGroup& group, int lightmapIndex) {
    MeshFilter* filter = go->GetComponent<MeshFilter>();
    if (!filter) filter = go->AddComponent<MeshFilter>();
    Renderer* renderer = go->GetComponent<MeshRenderer>();
    if (!renderer) renderer = static_cast<Renderer*>(go->AddComponent("MeshRenderer"));
    filter->SetSharedMesh(std::move(mesh));
    renderer->SetSharedMaterial(group.material);
    renderer->SetEnabled(true);
    renderer->lightmapIndex = lightmapIndex;
    renderer->lightmapScaleOffset = {1, 1, 0, 0};  // the merged uv2 already holds final coordinates
}

}  // namespace

void CombineChildrenMesh::BakeLightmapUVs(Renderer* r) {
    if (r->lightmapIndex == -1) return;
    MeshFilter* filter = r->GetComponent<MeshFilter>();
    if (!filter) return;
    Mesh* mesh = filter->mesh();  // the object's own copy from now on
    std::vector<Vector2> uvs = mesh->uv2().empty() ? mesh->uv() : mesh->uv2();
    const Vector4 so = r->lightmapScaleOffset;
    for (Vector2& uv : uvs) uv = {so.z + so.x * uv.x, so.w + so.y * uv.y};
    mesh->SetUV2s(uvs);
}

void CombineChildrenMesh::Start() {
    std::vector<MeshFilter*> filters = GetComponentsInChildrenFrom<MeshFilter>(gameObject());
    std::erase_if(filters, [](MeshFilter* f) { return f->GetComponent<DontCombineThisGameObject>() != nullptr; });
    const Matrix4x4 toLocal = transform()->worldToLocalMatrix();

    std::map<int, LightmapGroup> byLightmap;
    std::vector<std::shared_ptr<Mesh>> sources;  // keeps every source alive while the merges read them
    for (MeshFilter* filter : filters) {
        Renderer* r = filter->GetComponent<Renderer>();
        if (!r) continue;  // nothing draws this mesh: leave it out
        BakeLightmapUVs(r);
        std::shared_ptr<Mesh> mesh = filter->sharedMesh();
        LightmapGroup& groups = byLightmap[r->lightmapIndex];
        if (!r->enabled() || !mesh) continue;
        sources.push_back(mesh);
        const Matrix4x4 m = toLocal * filter->transform()->localToWorldMatrix();
        const auto& materials = r->sharedMaterials();
        const int lastSubMesh = std::max(0, mesh->subMeshCount() - 1);
        for (size_t k = 0; k < materials.size(); ++k)
            GroupFor(groups, materials[k]).pieces.push_back({mesh.get(), std::min(static_cast<int>(k), lastSubMesh), m});
        r->SetEnabled(false);
    }

    // One merged mesh per lightmap index and material. Only the first group of a single material goes
    // on this object; any later one gets a child of its own instead of replacing it.
    bool ownMeshTaken = false;
    for (auto& [lightmapIndex, groups] : byLightmap) {
        for (const MaterialGroup& group : groups) {
            auto merged = std::make_shared<Mesh>();
            merged->name = "Combined mesh";
            merged->CombineMeshes(group.pieces);
            if (groups.size() == 1 && !ownMeshTaken) {
                ownMeshTaken = true;
                Show(gameObject(), std::move(merged), group, lightmapIndex);
                continue;
            }
            GameObject* child = GameObject::Create("Combined mesh");
            child->transform()->SetParent(transform(), false);
            child->transform()->SetLocalPosition(Vector3::zero());
            child->transform()->SetLocalRotation(Quaternion::identity());
            child->transform()->SetLocalScale(Vector3::one());
            Show(child, std::move(merged), group, lightmapIndex);
        }
    }
}

}  // namespace cs
