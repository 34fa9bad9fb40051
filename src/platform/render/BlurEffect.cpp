#include "platform/render/BlurEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/content/Register.h"
#include "platform/render/RenderModule.h"

namespace cs {

template <>
struct EnumNames<BlurType> {
    static constexpr EnumName<BlurType> values[] = {{"StandardGauss", BlurType::StandardGauss},
                                                    {"SgxGauss", BlurType::SgxGauss}};
};

void BlurEffect::Describe(Fields<BlurEffect>& f) {
    f.Add("downsample", &BlurEffect::downsample);
    f.Add("blurSize", &BlurEffect::blurSize);
    f.Add("blurIterations", &BlurEffect::blurIterations);
    f.Add("blurType", &BlurEffect::blurType);
}

void BlurEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    if (!source) return;
    static const int blurSizeId = Shader::PropertyToID("_BlurSize");
    static const int blurGridId = Shader::PropertyToID("_BlurGrid");
    const int shift = std::clamp(downsample, 0, 2);
    const int w = std::max(1, source->width() >> shift), h = std::max(1, source->height() >> shift);
    material_.SetVector(blurGridId, {static_cast<float>(w), static_cast<float>(h), 0, 0});
    // The first pass reads the whole picture and shrinks it as it blurs (no shrinking copy first):
    // each pass into another target waits for the one before it to be drawn.
    const int passes = std::clamp(blurIterations, 1, 4);
    RenderTexture* a = source;
    for (int i = 0; i < passes; ++i) {
        material_.SetFloat(blurSizeId, blurSize * (1.0f + static_cast<float>(i)));
        RenderTexture* b = RenderTexture::GetTemporary(w, h, 0);
        Graphics::Blit(a, b, &material_, 0);
        if (a != source) RenderTexture::ReleaseTemporary(a);
        a = b;
    }
    Graphics::Blit(a, destination);
    RenderTexture::ReleaseTemporary(a);
}

float BlurEffect::ReachInTexels() const {
    const int shift = std::clamp(downsample, 0, 2);
    const int passes = std::clamp(blurIterations, 1, 4);
    // In shrunk texels: the growing copy's filtered read, then each pass's farthest taps and their
    // filtered reads; the first pass's own reads of the picture add a texel of it.
    float shrunk = 1.0f;
    for (int i = 0; i < passes; ++i) shrunk += std::ceil(std::fabs(blurSize) * (1.0f + static_cast<float>(i))) + 1.0f;
    return shrunk * static_cast<float>(1 << shift) + 1.0f;
}

CS_REGISTER_COMPONENT(BlurEffect)

}  // namespace cs
