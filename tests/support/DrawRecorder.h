#pragma once
// A backend that draws nothing and keeps what was drawn since the last Clear, the mirrored passes'
// draws (turned winding: a floor's reflection) apart from the others: what the passes hold, without
// a window.
#include <algorithm>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Renderer.h"

namespace cs::test {

class DrawRecorder : public NullRenderer {
public:
    struct Draw {
        const Mesh* mesh;
        Matrix4x4 model;
    };
    void DrawView(const ViewState& view, RenderTexture* target, const DrawItem* items, size_t count) override {
        NullRenderer::DrawView(view, target, items, count);
        std::vector<Draw>& into = view.invertCulling ? mirrored : upright;
        for (size_t i = 0; i < count; ++i) into.push_back({items[i].mesh, items[i].model});
    }
    void Clear() {
        mirrored.clear();
        upright.clear();
    }
    /// Whether the draws hold the renderer's mesh where it stands now.
    static bool Holds(const std::vector<Draw>& drawn, const Renderer& r) {
        const Matrix4x4 model = r.drawsInWorldSpace() ? Matrix4x4::identity() : r.transform()->localToWorldMatrix();
        return std::any_of(drawn.begin(), drawn.end(),
                           [&](const Draw& d) { return d.model == model && SameShape(d.mesh, r.DrawMesh()); });
    }
    /// The renderer's mesh, or the same shared round primitive with other segments (a camera that
    /// draws them coarser).
    static bool SameShape(const Mesh* drawn, const Mesh* own) {
        if (drawn == own) return true;
        return drawn && own && own->primitiveType() && drawn->primitiveType() == own->primitiveType() &&
               drawn == Mesh::Primitive(*own->primitiveType(), drawn->primitiveSegments()).get();
    }
    std::vector<Draw> mirrored, upright;
};

}  // namespace cs::test
