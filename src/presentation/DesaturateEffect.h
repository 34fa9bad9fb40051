#pragma once
#include "platform/content/Fields.h"
#include "presentation/ImageEffectBase.h"

namespace cs {

/// Washes the colours of its camera's picture out.
class DesaturateEffect : public ImageEffectBase {
    CS_COMPONENT(DesaturateEffect, ImageEffectBase)
public:
    static void Describe(Fields<DesaturateEffect>& f);

    /// "_Saturation" of the shader: 1 keeps the colours, 0 is grey.
    float saturationAmount = 0.9f;
    Shader* desaturateShader = Shader::Find("Hidden/Desaturate");
    Material* desaturateMaterial() const { return effectMaterial(); }

    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override;

protected:
    Shader* EffectShader() const override { return desaturateShader; }
};

}  // namespace cs
