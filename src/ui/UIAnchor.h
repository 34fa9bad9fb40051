#pragma once
#include "platform/content/Fields.h"
#include "platform/core/Component.h"
#include "platform/render/Camera.h"
#include "ui/ScreenShape.h"

namespace cs {

enum class AnchorSide { ScreenTop = 0, ScreenRight = 1, ScreenBottom = 2, ScreenLeft = 3 };
template <>
struct EnumNames<AnchorSide> {
    static constexpr EnumName<AnchorSide> values[] = {{"ScreenTop", AnchorSide::ScreenTop},
                                                      {"ScreenRight", AnchorSide::ScreenRight},
                                                      {"ScreenBottom", AnchorSide::ScreenBottom},
                                                      {"ScreenLeft", AnchorSide::ScreenLeft}};
};

/// Moves its object to one edge of the screen's safe area, seen through the interface camera, when
/// created and again whenever the screen changes shape.
class UIAnchor : public Behaviour {
    CS_COMPONENT(UIAnchor, Behaviour)
public:
    static void Describe(Fields<UIAnchor>& f);

    AnchorSide anchorSide = AnchorSide::ScreenTop;
    /// Relative mode (false): offset is a percentage of the safe area, inward from the edge.
    /// Locked mode (true): offset is a fixed distance in world units from the edge of the visible area.
    bool locked = false;
    float offset = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    /// False when there is no interface camera yet (logged only when asked).
    bool Apply(bool logMissing);
    /// The position this anchor asks for, changing only its coordinate of current.
    Vector3 Anchored(const Camera& ui, Vector3 current) const;
    Ref<Camera> uiCamera_;
    ScreenShape shape_;
    /// The parent's world scale when last looked at.
    Vector3 parentScale_{1.0f, 1.0f, 1.0f};
    bool pending_ = false;
};

}  // namespace cs
