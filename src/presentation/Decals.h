#pragma once
#include <vector>

#include "foundation/SingletonScript.h"
#include "platform/content/Fields.h"
#include "platform/render/MeshFilter.h"
#include "presentation/Decal.h"

namespace cs {

/// Keeps every decal of the scene and draws them all as one mesh.
class Decals : public SingletonScript<Decals> {
    CS_COMPONENT(Decals, SingletonScript<Decals>)
public:
    static void Describe(Fields<Decals>& f);

    /// Where the decal mesh is shown.
    Ref<MeshFilter> meshFilter;
    /// Every decal, in the order added.
    std::vector<Decal> decals;

    /// Adds a square decal of half-size radius at position, facing along normal, and rebuilds the mesh.
    void Add(const Vector3& position, const Vector3& normal, float radius);
    /// Builds a new mesh of two triangles per decal and gives it to meshFilter.
    void UpdateMesh();

    void Awake() override;
};

}  // namespace cs
