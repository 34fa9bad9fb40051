/*
 * Sets the saturation on the material from PrepareMaterial, then draws source into destination
 * with it. The property id is looked up once; without a material Draw is still called, with null.
 */
#include "presentation/DesaturateEffect.h"

#include "platform/content/Register.h"
#include "platform/render/RenderCodecs.h"

namespace cs {

CS_REGISTER_COMPONENT(DesaturateEffect)

void DesaturateEffect::Describe(Fields<DesaturateEffect>& f) {
    f.Add("saturationAmount", &DesaturateEffect::saturationAmount).Add("desaturateShader", &DesaturateEffect::desaturateShader);
}

void DesaturateEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    static const int id = Shader::PropertyToID("_Saturation");
    Material* m = PrepareMaterial();
    if (m) m->SetFloat(id, saturationAmount);
    Draw(source, destination, m);
}

}  // namespace cs
