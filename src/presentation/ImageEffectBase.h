#pragma once
// The pattern every full-screen effect of the game follows: a support test when enabled, a material
// made from the effect's shader at its first picture and reused, destroyed when disabled.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace cs {

class ImageEffectBase : public Behaviour {
    CS_COMPONENT(ImageEffectBase, Behaviour)
public:
    bool HasRenderImage() const override { return true; }

    /// Makes the effect's material, as the first picture does; always true.
    bool CheckResources();
    /// Logs that the effect was switched off for want of support.
    void ReportAutoDisable() const;
    /// The material made from the effect's shader (null before the first picture and while disabled).
    Material* effectMaterial() const { return material_.get(); }

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// The shader the effect draws with (content data).
    virtual Shader* EffectShader() const = 0;
    /// Disables the effect (with a log line) where image effects, render textures or, when needDepth,
    /// depth textures are not supported; false then.
    bool CheckSupport(bool needDepth);
    /// material when it already uses shader, else a new never-saved material of a supported shader;
    /// null (with a warning) for a missing or unsupported shader.
    static std::shared_ptr<Material> CheckShaderAndCreateMaterial(Shader* shader, const std::shared_ptr<Material>& material);
    /// The material for this picture (made or kept); null when the shader is missing or unsupported.
    Material* PrepareMaterial();
    /// Draws source through the material pass, or copies it unchanged without a material.
    static void Draw(RenderTexture* source, RenderTexture* destination, Material* material, int pass = 0);

private:
    std::shared_ptr<Material> material_;
};

}  // namespace cs
