#pragma once
#include "platform/render/Renderer.h"

namespace cs {

/// Draws the mesh of its object's MeshFilter with one material per sub-mesh.
class MeshRenderer : public Renderer {
    CS_COMPONENT(MeshRenderer, Renderer)
public:
    const Mesh* DrawMesh() const override;
    Bounds bounds() const override;
};

}  // namespace cs
