#pragma once
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace cs {

/// Draws the mesh of its object's MeshFilter with one material per sub-mesh.
class MeshRenderer : public Renderer {
    CS_COMPONENT(MeshRenderer, Renderer)
public:
    const Mesh* DrawMesh() const override;
    Bounds bounds() const override;

private:
    MeshFilter* Filter() const;
    mutable Ref<MeshFilter> filter_;  ///< found once, looked up again when it goes
};

}  // namespace cs
