/*
 * Draws outlines as a post effect on the camera of its object. Enabling first requests the depth
 * and normals texture, then runs the base class's support test. Each picture then passes the
 * current settings to the material and draws with the pass chosen by mode, so changed settings
 * show on the next picture.
 */
#include "presentation/OutlineEffect.h"

#include "platform/content/Register.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderCodecs.h"

namespace cs {

template <>
struct EnumNames<EdgeDetectMode> {
    // The names by which content data can spell the two modes.
    static constexpr EnumName<EdgeDetectMode> values[] = {{"Thin", EdgeDetectMode::Thin}, {"Thick", EdgeDetectMode::Thick}};
};

CS_REGISTER_COMPONENT(OutlineEffect)

void OutlineEffect::Describe(Fields<OutlineEffect>& f) {
    f.Add("mode", &OutlineEffect::mode)
        .Add("sensitivityDepth", &OutlineEffect::sensitivityDepth)
        .Add("sensitivityNormals", &OutlineEffect::sensitivityNormals)
        .Add("edgesOnly", &OutlineEffect::edgesOnly)
        .Add("edgesOnlyBgColor", &OutlineEffect::edgesOnlyBgColor)
        .Add("edgeDetectShader", &OutlineEffect::edgeDetectShader);
}

void OutlineEffect::OnEnable() {
    // The flag is added with |= so that depth modes requested by other effects on the same camera
    // stay set.
    if (Camera* cam = GetComponent<Camera>()) cam->depthTextureMode |= DepthTextureDepthNormals;
    ImageEffectBase::OnEnable();
}

void OutlineEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    // The property ids are looked up once, on the first picture, and shared by all instances.
    static const int sensitivity = Shader::PropertyToID("sensitivity");
    static const int bgFade = Shader::PropertyToID("_BgFade");
    static const int bgColor = Shader::PropertyToID("_BgColor");
    static const int depthNormals = Shader::PropertyToID("_CameraDepthNormalsTex");
    Material* m = PrepareMaterial();
    // Point filtering makes the shader read exact pixels of the picture instead of blends of
    // neighbours.
    if (source) source->filterMode = FilterMode::Point;
    if (m) {
        // The normal sensitivity fills both y and w: depth 2 and normals 0.5 give (2, 0.5, 1,
        // 0.5).
        m->SetVector(sensitivity, Vector4(sensitivityDepth, sensitivityNormals, 1.0f, sensitivityNormals));
        m->SetFloat(bgFade, edgesOnly);
        const Color& c = edgesOnlyBgColor;
        m->SetVector(bgColor, Vector4(c.r, c.g, c.b, c.a));
        // The edges come from the scene's depth and normals, which the camera draws for this effect.
        Camera* cam = GetComponent<Camera>();
        m->SetTexture(depthNormals, cam ? cam->depthNormalsTexture() : nullptr);
    }
    Draw(source, destination, m, mode == EdgeDetectMode::Thick ? 1 : 0);
}

}  // namespace cs
