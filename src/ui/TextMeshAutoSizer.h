#pragma once
#include "foundation/Script.h"

namespace cs {

class Renderer;

/// Fits its object's x scale to the world width of a label's renderer, every frame.
class TextMeshAutoSizer : public Script {
    CS_COMPONENT(TextMeshAutoSizer, Script)
public:
    static void Describe(Fields<TextMeshAutoSizer>& f);

    Ref<Renderer> textRenderer;
    float multiplier = 1.0f;

    void Update() override;
    /// The x scale fitted to the renderer's width (shared with TextMeshAutoSizer2).
    static void Fit(Transform* trans, const Renderer* r, float multiplier);
};

}  // namespace cs
