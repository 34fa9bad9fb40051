#pragma once
// Full-screen blur for a camera: shrinks the picture, blurs it a few times and draws it back.
#include "platform/content/Fields.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace cs {

enum class BlurType { StandardGauss = 0, SgxGauss = 1 };

class BlurEffect : public Behaviour {
    CS_COMPONENT(BlurEffect, Behaviour)
public:
    static void Describe(Fields<BlurEffect>& f);
    int downsample = 1;       ///< the picture is shrunk by 2^downsample before blurring (0..2)
    float blurSize = 3.0f;    ///< sample spread in texels of the shrunk picture
    int blurIterations = 2;   ///< blur passes (1..4)
    BlurType blurType = BlurType::StandardGauss;

    /// How far, in texels of the camera's picture, the picture's texels that a texel of the blurred
    /// picture reads may lie from it: what lies further off changes nothing there.
    float ReachInTexels() const;

    bool HasRenderImage() const override { return true; }
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override;

private:
    Material material_{Shader::Find("Hidden/Blur")};
};

}  // namespace cs
