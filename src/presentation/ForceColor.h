#pragma once
#include "platform/content/Fields.h"
#include "platform/core/Component.h"
#include "platform/render/Renderer.h"

namespace cs {

/// Holds its renderer's own material at one colour whenever a frame is drawn.
class ForceColor : public Behaviour {
    CS_COMPONENT(ForceColor, Behaviour)
public:
    static void Describe(Fields<ForceColor>& f);

    Color col = Color::white();

    void Awake() override;
    void LateUpdate() override;

private:
    Ref<Renderer> renderer_;
};

}  // namespace cs
