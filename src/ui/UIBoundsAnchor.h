#pragma once
#include "platform/content/Fields.h"
#include "platform/core/Component.h"
#include "platform/render/Renderer.h"
#include "ui/ScreenShape.h"

namespace cs {

enum class AnchorAxis { X = 0, Y = 1 };
template <>
struct EnumNames<AnchorAxis> {
    static constexpr EnumName<AnchorAxis> values[] = {{"X", AnchorAxis::X}, {"Y", AnchorAxis::Y}};
};

/// Moves its object to a fraction of another renderer's world bounds along one axis, when created and
/// again (after the frame's anchors and scalers moved things) whenever the screen changes shape.
class UIBoundsAnchor : public Behaviour {
    CS_COMPONENT(UIBoundsAnchor, Behaviour)
public:
    static void Describe(Fields<UIBoundsAnchor>& f);

    AnchorAxis anchorAxis = AnchorAxis::X;
    Ref<Renderer> anchorRenderer;
    /// 0 puts the object at the bounds' minimum, 100 at their maximum.
    float percentage = 0.0f;

    void Awake() override;
    void LateUpdate() override;

private:
    void Apply();
    ScreenShape shape_;
};

}  // namespace cs
