#include "ui/GoalTendingUI.h"

#include "foundation/Utilityx.h"
#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(GoalTendingUI)

void GoalTendingUI::Describe(Fields<GoalTendingUI>& f) {
    f.Add("text", &GoalTendingUI::text).Add("showLength", &GoalTendingUI::showLength);
}

void GoalTendingUI::Awake() { SetShown(false); }

void GoalTendingUI::SetShown(bool on) {
    Utilityx::SetVisibility(transform(), on);
    visible = on;
}

void GoalTendingUI::ShowGoalTending() {
    if (TextMesh* t = text.get()) {
        t->SetText("GOAL TENDING");
        t->SetColor({1, 1, 1, 1});
    }
    SetShown(true);
    StopRoutine("AutoHideHelper");
    StartRoutine("AutoHideHelper", AutoHideHelper());
}

Routine GoalTendingUI::AutoHideHelper() {
    co_await WaitForSecondsRealtime(showLength);
    SetShown(false);
}

}  // namespace cs
