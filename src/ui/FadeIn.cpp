/*
 * Fades a whole subtree in from one tween on its root. Capture switches the root's renderer on,
 * Begin gathers the renderers, and Apply and Finish push one colour to all of them through
 * SetSubtreeColor. The list is built once, so a renderer added to the subtree later is not
 * coloured.
 */
#include "ui/FadeIn.h"

#include "platform/content/Register.h"
#include "platform/render/Renderer.h"

namespace cs {

CS_REGISTER_COMPONENT(FadeIn)

void FadeIn::Describe(Fields<FadeIn>& f) {
    f.Add("startColor", &FadeIn::startColor).Add("baseColor", &FadeIn::baseColor);
}

FadeIn* FadeIn::FadeInTransform(Transform* trans, float l) {
    return FadeInTransform(trans, l, Color{1, 1, 1, 0}, Color::white());
}

FadeIn* FadeIn::FadeInTransform(Transform* trans, float l, const Color& startCol, const Color& baseCol) {
    // No renderer test here, since the root may have none of its own and still have renderers
    // below it; the per-child helper does test.
    FadeIn* tween = Replace<FadeIn>(trans);
    if (!tween) return nullptr;
    tween->length = l;
    tween->startColor = startCol;
    tween->baseColor = baseCol;
    return tween;
}

void FadeIn::FadeInChildren(Transform* trans, float length, float offset) {
    ForEachChild(trans, length, offset,
                 [&](Transform* c, float l) { return HasRenderer(c) && FadeInTransform(c, l) != nullptr; });
}

void FadeIn::Capture() {
    if (Renderer* r = GetComponent<Renderer>()) r->SetEnabled(true);
}

void FadeIn::Begin() {
    // Emptied first so that a repeated Begin does not list a renderer twice.
    renderers_.clear();
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>()) renderers_.emplace_back(r);
}

void FadeIn::Apply(float t) { SetSubtreeColor(Color::Lerp(startColor, baseColor, t)); }

void FadeIn::Finish() {
    // Sets the exact end colour whatever progress the last Apply had, then removes only this
    // component; the object stays.
    SetSubtreeColor(baseColor);
    Destroy(this);
}

void FadeIn::SetSubtreeColor(const Color& c) {
    for (const Ref<Renderer>& r : renderers_) SetColorOf(r.get(), c);
}

}  // namespace cs
