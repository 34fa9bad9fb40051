/*
 * Shows a line of feedback with a fade and a slide, then hides itself through a routine. Each Show
 * with text restarts that routine, and Hide stops it, so at most one countdown is pending. While
 * enabled, the screen is registered as the instance that i() returns.
 */
#include "ui/ShootingUI.h"

#include "foundation/Colorx.h"
#include "platform/content/Register.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "ui/FadeColor.h"
#include "ui/FadeIn.h"
#include "ui/SceneInstance.h"
#include "ui/SlideIn.h"

namespace cs {

CS_REGISTER_COMPONENT(ShootingUI)

void ShootingUI::Describe(Fields<ShootingUI>& f) {
    f.Add("bodyText", &ShootingUI::bodyText).Add("coinRenderer", &ShootingUI::coinRenderer);
}

ShootingUI* ShootingUI::i() { return SceneInstance<ShootingUI>::Get(); }
void ShootingUI::OnEnable() { SceneInstance<ShootingUI>::Set(this); }
void ShootingUI::OnDisable() { SceneInstance<ShootingUI>::Clear(this); }

void ShootingUI::Awake() {
    UIScreen::Awake();
    if (coinRenderer) coinRenderer->SetEnabled(false);
}

void ShootingUI::Hide() {
    UIScreen::Hide();
    // HideHelper also arrives here from its own last statement, when it has nothing left to do.
    StopRoutine("HideHelper");
}

void ShootingUI::Show(const std::string& text) {
    UIScreen::Show();
    if (bodyText) bodyText->SetText(text);
    FadeIn::FadeInChildren(transform(), 0.4f, 0.0f);
    SlideIn::SlideInTransform(transform(), 0.5f, Vector3::up() * -0.7f);
    // Restarts the countdown: a message shown 2 s after another still gets its full 3 s.
    StopRoutine("HideHelper");
    StartRoutine("HideHelper", HideHelper());
}

Routine ShootingUI::HideHelper() {
    co_await WaitForSeconds(3.0f);
    FadeColor::FadeChildren(transform(), 0.4f, Color::white(), Colorx::transparentWhite, 0.0f);
    // Just longer than the 0.4 s fade, so the screen is hidden after the colours have finished.
    co_await WaitForSeconds(0.42f);
    Hide();
}

}  // namespace cs
