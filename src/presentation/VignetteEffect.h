#pragma once
#include "platform/content/Fields.h"
#include "presentation/ImageEffectBase.h"

namespace cs {

/// Darkens the edges of its camera's picture.
class VignetteEffect : public ImageEffectBase {
    CS_COMPONENT(VignetteEffect, ImageEffectBase)
public:
    static void Describe(Fields<VignetteEffect>& f);

    /// "_EdgeDarkness" of the shader: how dark the corners get.
    float edgeDarkness = 0.9f;
    Shader* vignetteShader = Shader::Find("Hidden/Vignette");
    Material* vignetteMaterial() const { return effectMaterial(); }

    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override;

protected:
    Shader* EffectShader() const override { return vignetteShader; }
};

}  // namespace cs
