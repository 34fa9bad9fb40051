#pragma once
#include "platform/content/Fields.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "ui/ScreenShape.h"

namespace cs {

/// Shrinks its object on screens narrower than 3:2 (by 1 - (1.5 - aspect)); wider screens keep the
/// authored scale. Applied when created and again whenever the screen changes shape.
class UIScaler : public Behaviour {
    CS_COMPONENT(UIScaler, Behaviour)
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCloned(const Component& source, CloneContext& ctx) override;

private:
    /// False when there is no main camera yet (logged only when asked).
    bool Apply(bool logMissing);
    /// The scale the content gave, before any aspect factor.
    Vector3 authoredScale_;
    bool hasAuthoredScale_ = false;
    ScreenShape shape_;
    bool pending_ = false;
};

}  // namespace cs
