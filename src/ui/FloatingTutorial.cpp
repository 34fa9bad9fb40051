/*
 * Slides a tutorial line in and leaves it up until the game is on. Show starts LeaveHelper, which
 * waits on the CourtManager, then fades the children and slides the text away together before
 * hiding the screen.
 */
#include "ui/FloatingTutorial.h"

#include "platform/content/Register.h"
#include "platform/render/TextMesh.h"
#include "simulation/CourtManager.h"
#include "ui/FadeOut.h"
#include "ui/SceneInstance.h"
#include "ui/SlideIn.h"
#include "ui/SlideOut.h"

namespace cs {

CS_REGISTER_COMPONENT(FloatingTutorial)

void FloatingTutorial::Describe(Fields<FloatingTutorial>& f) {
    f.Add("text", &FloatingTutorial::text).Add("textTransform", &FloatingTutorial::textTransform);
}

FloatingTutorial* FloatingTutorial::i() { return SceneInstance<FloatingTutorial>::Get(); }
void FloatingTutorial::OnEnable() { SceneInstance<FloatingTutorial>::Set(this); }
void FloatingTutorial::OnDisable() { SceneInstance<FloatingTutorial>::Clear(this); }

void FloatingTutorial::Show() {
    UIScreen::Show();
    if (textTransform) SlideIn::SlideInTransform(textTransform.get(), 1.6f, Vector3::up() * 6.0f);
    StartRoutine(LeaveHelper());
}

Routine FloatingTutorial::LeaveHelper() {
    Ref<CourtManager> court = CourtManager::i();
    // A null court counts as play not yet started, so the line stays up.
    co_await WaitUntil([court] { return court && court->GameOn(); });
    co_await WaitForSeconds(0.6f);
    FadeOut::FadeOutChildren(transform(), 0.4f, 0.0f);
    if (textTransform) SlideOut::SlideOutTransform(textTransform.get(), 1.0f, Vector3::up() * -0.8f);
    // Counted from the start of the fade, so the screen is hidden about 0.98 s after play begins:
    // 0.6 s of delay and 0.38 s here.
    co_await WaitForSeconds(0.38f);
    Hide();
}

}  // namespace cs
