#pragma once
#include "foundation/Script.h"

namespace cs {

class Renderer;

/// When its object starts, merges the static meshes of the object and its active descendants into
/// one mesh per lightmap index and material, and switches the source renderers off.
class CombineChildrenMesh : public Script {
    CS_COMPONENT(CombineChildrenMesh, Script)
public:
    void Start() override;

private:
    /// Rewrites the lightmapped renderer's mesh so its second uv set holds final lightmap coordinates.
    static void BakeLightmapUVs(Renderer* r);
};

}  // namespace cs
