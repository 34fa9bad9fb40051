#pragma once
#include "platform/content/Fields.h"
#include "presentation/ImageEffectBase.h"

namespace cs {

/// Which pass of the outline shader draws the edges.
enum class EdgeDetectMode { Thin = 0, Thick = 1 };

/// Draws black edges where the depth and normals of its camera's scene change; asks the camera for
/// its depth-normals texture.
class OutlineEffect : public ImageEffectBase {
    CS_COMPONENT(OutlineEffect, ImageEffectBase)
public:
    static void Describe(Fields<OutlineEffect>& f);

    EdgeDetectMode mode = EdgeDetectMode::Thin;
    /// How strongly a change of depth makes an edge.
    float sensitivityDepth = 1.0f;
    /// How strongly a change of normal makes an edge.
    float sensitivityNormals = 1.0f;
    /// "_BgFade": 1 draws the edges alone over edgesOnlyBgColor.
    float edgesOnly = 0.0f;
    Color edgesOnlyBgColor = Color::white();
    Shader* edgeDetectShader = Shader::Find("Hidden/EdgeDetect");
    Material* edgeDetectMaterial() const { return effectMaterial(); }

    void OnEnable() override;
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override;

protected:
    Shader* EffectShader() const override { return edgeDetectShader; }
};

}  // namespace cs
