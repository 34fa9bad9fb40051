/*
 * Hands edgeDarkness to the effect's material for each rendered image, then draws source to
 * destination with it.
 */
#include "presentation/VignetteEffect.h"

#include "platform/content/Register.h"
#include "platform/render/RenderCodecs.h"

namespace cs {

CS_REGISTER_COMPONENT(VignetteEffect)

void VignetteEffect::Describe(Fields<VignetteEffect>& f) {
    f.Add("edgeDarkness", &VignetteEffect::edgeDarkness).Add("vignetteShader", &VignetteEffect::vignetteShader);
}

void VignetteEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    static const int id = Shader::PropertyToID("_EdgeDarkness");
    Material* m = PrepareMaterial();
    // Draw is called even without a material, so only this step needs the check.
    if (m) m->SetFloat(id, edgeDarkness);
    Draw(source, destination, m);
}

}  // namespace cs
