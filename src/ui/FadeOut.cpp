/*
 * Fades one renderer's opacity away from whatever colour it has at the start. Capture stores that
 * colour, Apply works from the stored value instead of the current one, and Removal puts it back
 * once the renderer is off.
 */
#include "ui/FadeOut.h"

#include "platform/content/Register.h"
#include "platform/render/Renderer.h"

namespace cs {

CS_REGISTER_COMPONENT(FadeOut)

FadeOut* FadeOut::FadeOutTransform(Transform* trans, float l) {
    if (!HasRenderer(trans)) return nullptr;
    FadeOut* tween = Replace<FadeOut>(trans);
    tween->length = l;
    return tween;
}

void FadeOut::FadeOutChildren(Transform* trans, float length, float offset) {
    ForEachChild(trans, length, offset, [&](Transform* c, float l) { return FadeOutTransform(c, l) != nullptr; });
}

void FadeOut::Capture() {
    if (Renderer* r = GetComponent<Renderer>()) startColor = ColorOf(r);
}

void FadeOut::Apply(float t) {
    // Only alpha changes: a start alpha of 0.8 is 0.4 at t = 0.5, with red, green and blue kept.
    const Color clear{startColor.r, startColor.g, startColor.b, 0.0f};
    SetColorOf(GetComponent<Renderer>(), Color::Lerp(startColor, clear, t));
}

void FadeOut::Removal() {
    Renderer* r = GetComponent<Renderer>();
    if (!r) return;
    // Off before the colour returns, so the restored opacity is not seen.
    r->SetEnabled(false);
    SetColorOf(r, startColor);
}

}  // namespace cs
