#pragma once
#include "platform/content/Fields.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "ui/ScreenShape.h"

namespace cs {

enum class StretchAxis { X = 0, Y = 1 };
template <>
struct EnumNames<StretchAxis> {
    static constexpr EnumName<StretchAxis> values[] = {{"X", StretchAxis::X}, {"Y", StretchAxis::Y}};
};

/// Stretches its object's x scale by 1 - (1.5 - aspect) / 2: wider than 3:2 stretches it, narrower
/// squeezes it. Axis Y changes nothing. Applied when created and whenever the screen changes shape.
class UIStretcher : public Behaviour {
    CS_COMPONENT(UIStretcher, Behaviour)
public:
    static void Describe(Fields<UIStretcher>& f);

    StretchAxis stretchAxis = StretchAxis::X;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCloned(const Component& source, CloneContext& ctx) override;

private:
    /// False when there is no main camera yet (logged only when asked).
    bool Apply(bool logMissing);
    /// The x scale the content gave, before any aspect factor.
    float authoredX_ = 1.0f;
    bool hasAuthoredX_ = false;
    ScreenShape shape_;
    bool pending_ = false;
};

}  // namespace cs
