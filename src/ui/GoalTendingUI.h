#pragma once
// The HUD banner "GOAL TENDING", shown when a defender touches a falling shot; it fades 3 s later.
#include "foundation/SingletonScript.h"

namespace cs {

class TextMesh;

class GoalTendingUI : public SingletonScript<GoalTendingUI> {
    CS_COMPONENT(GoalTendingUI, SingletonScript<GoalTendingUI>)
public:
    static void Describe(Fields<GoalTendingUI>& f);

    Ref<TextMesh> textMesh;
    bool visible = false;

    /// Fades away a banner left visible in the scene (a routine cannot start before the first frame).
    void Start() override { Hide(false); }
    void ShowGoalTending();
    void Hide(bool immediately);

private:
    Routine AutoHideHelper();
    Routine HideHelper();
    void SetShown(bool on);
};

}  // namespace cs
