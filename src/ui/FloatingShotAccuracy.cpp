/*
 * Pops a line of text in and takes it away after a countdown. ShowText starts ShowHelper, which
 * waits and then calls Hide(false), and that reaches the base class's hide through HideHelper.
 */
#include "ui/FloatingShotAccuracy.h"

#include "platform/content/Register.h"
#include "platform/render/TextMesh.h"
#include "ui/BerpIn.h"
#include "ui/SceneInstance.h"

namespace cs {

CS_REGISTER_COMPONENT(FloatingShotAccuracy)

void FloatingShotAccuracy::Describe(Fields<FloatingShotAccuracy>& f) { f.Add("text", &FloatingShotAccuracy::text); }

FloatingShotAccuracy* FloatingShotAccuracy::i() { return SceneInstance<FloatingShotAccuracy>::Get(); }
void FloatingShotAccuracy::OnEnable() { SceneInstance<FloatingShotAccuracy>::Set(this); }
void FloatingShotAccuracy::OnDisable() { SceneInstance<FloatingShotAccuracy>::Clear(this); }

void FloatingShotAccuracy::ShowText(const std::string& saying) {
    if (text) text->SetText(saying);
    UIScreen::Show();
    if (text) BerpIn::BerpInTransform(text->transform(), 0.4f, 0.02f);
    // Both routines are stopped so that nothing left from an earlier call hides the new text:
    // calls at 0 s and 2 s keep it up until 5 s, not 3 s.
    StopRoutine("HideHelper");
    StopRoutine("ShowHelper");
    StartRoutine("ShowHelper", ShowHelper());
}

Routine FloatingShotAccuracy::ShowHelper() {
    co_await WaitForSeconds(3.0f);
    Hide(false);
}

void FloatingShotAccuracy::Hide(bool immediately) {
    if (immediately)
        UIScreen::Hide();
    else
        StartRoutine("HideHelper", HideHelper());
}

Routine FloatingShotAccuracy::HideHelper() {
    UIScreen::Hide();
    co_return;
}

}  // namespace cs
