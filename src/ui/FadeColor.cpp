/*
 * Recolours one renderer over a single timed run. The static helpers attach the tween and fill in
 * its fields, Apply then blends the two colours for each progress value, and Removal settles the
 * final colour and whether the renderer stays on.
 */
#include "ui/FadeColor.h"

#include "platform/content/Register.h"
#include "platform/render/Renderer.h"

namespace cs {

CS_REGISTER_COMPONENT(FadeColor)

void FadeColor::Describe(Fields<FadeColor>& f) {
    f.Add("startColor", &FadeColor::startColor)
        .Add("endColor", &FadeColor::endColor)
        .Add("revertColor", &FadeColor::revertColor)
        .Add("disableRenderer", &FadeColor::disableRenderer);
}

FadeColor* FadeColor::FadeTransform(Transform* trans, float l, const Color& startColor, const Color& endColor) {
    // Tested before Replace, so an object with nothing to colour gets no component.
    if (!HasRenderer(trans)) return nullptr;
    FadeColor* tween = Replace<FadeColor>(trans);
    tween->length = l;
    tween->startColor = startColor;
    tween->endColor = endColor;
    return tween;
}

void FadeColor::FadeChildren(Transform* trans, float length, const Color& startColor, const Color& endColor,
                             float offset) {
    // The callback reports whether the child really got a fade, which is false for a child without
    // a renderer.
    ForEachChild(trans, length, offset,
                 [&](Transform* c, float l) { return FadeTransform(c, l, startColor, endColor) != nullptr; });
}

// White to black at t = 0.25 gives a grey of 0.75 in each channel.
void FadeColor::Apply(float t) { SetColorOf(GetComponent<Renderer>(), Color::Lerp(startColor, endColor, t)); }

void FadeColor::Removal() {
    Renderer* r = GetComponent<Renderer>();
    if (!r) return;
    SetColorOf(r, revertColor ? startColor : endColor);
    if (disableRenderer) r->SetEnabled(false);
}

}  // namespace cs
