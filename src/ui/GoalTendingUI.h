#pragma once
// The HUD notice "GOAL TENDING", shown for a moment when a defender touches a falling shot.
#include "foundation/SingletonScript.h"
#include "platform/render/TextMesh.h"

namespace cs {

class GoalTendingUI : public SingletonScript<GoalTendingUI> {
    CS_COMPONENT(GoalTendingUI, SingletonScript<GoalTendingUI>)
public:
    static void Describe(Fields<GoalTendingUI>& f);

    Ref<TextMesh> text;
    /// Seconds the notice stays up.
    float showLength = 1.5f;
    bool visible = false;

    void Awake() override;
    void ShowGoalTending();

private:
    Routine AutoHideHelper();
    void SetShown(bool on);
};

}  // namespace cs
