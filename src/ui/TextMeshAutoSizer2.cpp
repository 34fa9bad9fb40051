/*
 * Gets the renderer from a text component each frame and leaves the sizing to
 * TextMeshAutoSizer::Fit, which ignores a null renderer; without a text component the scale stays
 * as it is.
 */
#include "ui/TextMeshAutoSizer2.h"

#include "platform/content/Register.h"
#include "platform/render/TextMesh.h"
#include "ui/TextMeshAutoSizer.h"

namespace cs {

CS_REGISTER_COMPONENT(TextMeshAutoSizer2)

void TextMeshAutoSizer2::Describe(Fields<TextMeshAutoSizer2>& f) {
    f.Add("textMesh", &TextMeshAutoSizer2::textMesh).Add("multiplier", &TextMeshAutoSizer2::multiplier);
}

void TextMeshAutoSizer2::Update() {
    if (TextMesh* t = textMesh.get()) TextMeshAutoSizer::Fit(transform(), t->renderer(), multiplier);
}

}  // namespace cs
