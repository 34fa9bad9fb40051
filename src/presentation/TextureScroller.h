#pragma once
#include "platform/content/Fields.h"
#include "platform/core/Component.h"
#include "platform/render/Renderer.h"

namespace cs {

/// Slides the "_SecondaryTex" texture of its renderer's own material continuously.
class TextureScroller : public Behaviour {
    CS_COMPONENT(TextureScroller, Behaviour)
public:
    static void Describe(Fields<TextureScroller>& f);

    /// Texture offsets per second along u and v.
    float xSpeed = 0.0f;
    float ySpeed = 0.0f;
    /// The current offsets, each in [0, 1).
    float xPos = 0.0f;
    float yPos = 0.0f;

    void Awake() override;
    void Update() override;

private:
    Ref<Renderer> renderer_;
};

}  // namespace cs
