/*
 * Shows the banner in white, waits 3 s, fades it for 0.5 s and then switches it off, about 4.2 s
 * in all.
 */
#include "ui/GoalTendingUI.h"

#include "foundation/Colorx.h"
#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "platform/render/TextMesh.h"
#include "ui/FadeColor.h"

namespace cs {

CS_REGISTER_COMPONENT(GoalTendingUI)

void GoalTendingUI::Describe(Fields<GoalTendingUI>& f) { f.Add("textMesh", &GoalTendingUI::textMesh); }

void GoalTendingUI::SetShown(bool on) {
    Utilityx::SetVisibility(transform(), on);
    visible = on;
}

void GoalTendingUI::ShowGoalTending() {
    if (TextMesh* t = textMesh.get()) t->SetText("GOAL TENDING");
    Utilityx::SetColor(transform(), Color::white());
    SetShown(true);
    // A routine left from an earlier banner would cut this one short: shown again after 2 s, the
    // old wait would end 1 s later.
    StopRoutine("HideHelper");
    StopRoutine("AutoHideHelper");
    StartRoutine("AutoHideHelper", AutoHideHelper());
}

void GoalTendingUI::Hide(bool immediately) {
    if (immediately)
        SetShown(false);
    else
        StartRoutine("HideHelper", HideHelper());
}

Routine GoalTendingUI::AutoHideHelper() {
    co_await WaitForSeconds(3.0f);
    Hide(false);
}

Routine GoalTendingUI::HideHelper() {
    FadeColor::FadeChildren(transform(), 0.5f, Color::white(), Colorx::transparentWhite, 0.0f);
    // Longer than the 0.5 s fade, so the banner is not switched off halfway through it.
    co_await WaitForSeconds(1.2f);
    SetShown(false);
}

}  // namespace cs
