/*
 * Shows a round label's text and offers two ways to take it down. The flagged Hide either hides at
 * once or starts a routine that fades the children first and hides the screen after 0.38 s; the
 * plain Hide skips the fade.
 */
#include "ui/FloatingRound.h"

#include "platform/content/Register.h"
#include "platform/render/TextMesh.h"
#include "ui/FadeOut.h"
#include "ui/SceneInstance.h"

namespace cs {

CS_REGISTER_COMPONENT(FloatingRound)

void FloatingRound::Describe(Fields<FloatingRound>& f) { f.Add("text", &FloatingRound::text); }

FloatingRound* FloatingRound::i() { return SceneInstance<FloatingRound>::Get(); }
void FloatingRound::OnEnable() { SceneInstance<FloatingRound>::Set(this); }
void FloatingRound::OnDisable() { SceneInstance<FloatingRound>::Clear(this); }

void FloatingRound::Hide(bool immediately) {
    if (immediately)
        UIScreen::Hide();
    else
        StartRoutine(HideHelper());
}

Routine FloatingRound::HideHelper() {
    FadeOut::FadeOutChildren(transform(), 0.4f, 0.0f);
    co_await WaitForSeconds(0.38f);
    UIScreen::Hide();
}

}  // namespace cs
