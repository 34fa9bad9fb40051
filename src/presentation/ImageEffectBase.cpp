/*
 * Gives full-screen effects their support test and the upkeep of one material. Enabling runs the
 * test, which switches the component off where support is lacking. For each picture a derived
 * effect calls PrepareMaterial, sets its values on the result and hands it to Draw.
 * PrepareMaterial may return null, so a derived effect must check before setting values, while
 * Draw accepts null.
 */
#include "presentation/ImageEffectBase.h"

#include <string>

#include "platform/content/Register.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"

namespace cs {

CS_REGISTER_COMPONENT(ImageEffectBase)

bool ImageEffectBase::CheckResources() {
    PrepareMaterial();
    return true;
}

void ImageEffectBase::ReportAutoDisable() const {
    Log::Warning("The image effect " + gameObject()->name() + " (" + Type().name +
                 ") has been disabled as it's not supported on the current platform.");
}

// Asks for depth support for each effect that keeps this version, even one that reads no depth.
void ImageEffectBase::OnEnable() { CheckSupport(true); }

// Drops this component's hold on the material; the next PrepareMaterial after enabling finds none
// and builds a new one.
void ImageEffectBase::OnDisable() { material_.reset(); }

// Both tests run even when the first fails, so the log can show two reasons for one effect.
bool ImageEffectBase::CheckSupport(bool needDepth) {
    bool supported = true;
    if (!SystemInfo::supportsImageEffects || !SystemInfo::supportsRenderTextures) {
        Log::Info("Disabling image effect as this platform doesn't support any");
        supported = false;
    }
    if (needDepth && !SystemInfo::SupportsRenderTextureFormat(static_cast<int>(RenderTextureFormat::Depth))) {
        Log::Info("Disabling image effect as depth textures are not supported on this platform.");
        supported = false;
    }
    if (!supported) SetEnabled(false);
    return supported;
}

std::shared_ptr<Material> ImageEffectBase::CheckShaderAndCreateMaterial(Shader* shader,
                                                                        const std::shared_ptr<Material>& material) {
    // The shaders are compared by address, so an effect whose shader is swapped while running gets
    // a new material on its next picture. A kept material skips the support test below.
    if (material && material->shader() == shader) return material;
    if (!shader) {
        Log::Warning("PostEffects: missing shader for " + (material ? material->name : std::string()));
        return nullptr;
    }
    if (!shader->isSupported) {
        Log::Warning("The shader " + shader->name + " is not supported");
        return nullptr;
    }
    auto made = std::make_shared<Material>(shader);
    made->hideFlags = HideFlags::DontSave;
    return made;
}

Material* ImageEffectBase::PrepareMaterial() {
    // The result replaces the held material even when it is null, so a shader that goes missing
    // also drops the old material.
    material_ = CheckShaderAndCreateMaterial(EffectShader(), material_);
    return material_.get();
}

void ImageEffectBase::Draw(RenderTexture* source, RenderTexture* destination, Material* material, int pass) {
    // Without a material the picture goes through unchanged rather than leaving the screen empty.
    Graphics::Blit(source, destination, material, material ? pass : 0);
}

}  // namespace cs
