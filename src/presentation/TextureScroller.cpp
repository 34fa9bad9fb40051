#include "presentation/TextureScroller.h"

#include <cmath>

#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "platform/render/Shader.h"

namespace cs {

CS_REGISTER_COMPONENT(TextureScroller)

namespace {
/// x wrapped into [0, 1).
float WrapScroll01(double x) {
    const float w = static_cast<float>(x - std::floor(x));
    return w < 1.0f ? w : 0.0f;  // a value just below a whole number can round up to 1 in float
}
}  // namespace

void TextureScroller::Describe(Fields<TextureScroller>& f) {
    f.Add("xSpeed", &TextureScroller::xSpeed).Add("ySpeed", &TextureScroller::ySpeed);
}

void TextureScroller::Awake() { renderer_ = GetComponent<Renderer>(); }

void TextureScroller::Update() {
    static const int secondaryTex = Shader::PropertyToID("_SecondaryTex");
    const double t = Time::timeSinceLevelLoad;
    xPos = WrapScroll01(t * xSpeed);
    yPos = WrapScroll01(t * ySpeed);
    if (Renderer* r = renderer_.get()) r->material()->SetTextureOffset(secondaryTex, {xPos, yPos});
}

}  // namespace cs
