/*
 * Sets an object's x scale each frame from the width of a renderer; Fit is static and holds no
 * state.
 */
#include "ui/TextMeshAutoSizer.h"

#include "platform/content/Register.h"
#include "platform/render/Renderer.h"

namespace cs {

CS_REGISTER_COMPONENT(TextMeshAutoSizer)

void TextMeshAutoSizer::Describe(Fields<TextMeshAutoSizer>& f) {
    f.Add("textRenderer", &TextMeshAutoSizer::textRenderer).Add("multiplier", &TextMeshAutoSizer::multiplier);
}

void TextMeshAutoSizer::Fit(Transform* trans, const Renderer* r, float multiplier) {
    if (!r) return;
    const Vector3 scale = trans->localScale();
    // The width goes into the local scale as it is: a width of 3 and a multiplier of 1.5 give an x
    // of 4.5.
    const Vector3 wanted{r->bounds().size().x * multiplier, scale.y, scale.z};
    // An unchanged width leaves the transform untouched.
    if (wanted != scale) trans->SetLocalScale(wanted);
}

void TextMeshAutoSizer::Update() { Fit(transform(), textRenderer.get(), multiplier); }

}  // namespace cs
