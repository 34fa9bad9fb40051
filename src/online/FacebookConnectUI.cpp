/*
 * Runs a dialog screen with two buttons, whose presses arrive as the messages ConnectPressed and
 * SkipPressed. The screen registers itself with SceneInstance while enabled, which is where i()
 * finds it. Both buttons play the main button sound and hide the screen, ConnectPressed by way of
 * a routine.
 */
#include "online/FacebookConnectUI.h"

#include "platform/content/Register.h"
#include "platform/render/TextMesh.h"
#include "simulation/OptionalSingleton.h"
#include "ui/BerpIn.h"
#include "ui/SceneInstance.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(FacebookConnectUI)

namespace {
void MainButtonSound() {
    // Sounds are optional: without a UIManager in the scene the buttons still work, only silently.
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->PlaySound(UISound::MainButton);
}
}  // namespace

void FacebookConnectUI::Describe(Fields<FacebookConnectUI>& f) { f.Add("bodyText", &FacebookConnectUI::bodyText); }

void FacebookConnectUI::Messages(MessageMap<FacebookConnectUI>& m) {
    m.On<&FacebookConnectUI::ConnectPressed>("ConnectPressed").On<&FacebookConnectUI::SkipPressed>("SkipPressed");
}

FacebookConnectUI* FacebookConnectUI::i() { return SceneInstance<FacebookConnectUI>::Get(); }
void FacebookConnectUI::OnEnable() { SceneInstance<FacebookConnectUI>::Set(this); }
void FacebookConnectUI::OnDisable() { SceneInstance<FacebookConnectUI>::Clear(this); }

void FacebookConnectUI::Show() {
    UIScreen::Show();
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->showDialog.Play();
    BerpIn::BerpInTransform(transform(), 0.4f, 1.25f);
}

void FacebookConnectUI::SetText(const std::string& text) {
    // With no label assigned in the content the text is dropped.
    if (TextMesh* label = bodyText.get()) label->SetText(text);
}

void FacebookConnectUI::ConnectPressed() {
    MainButtonSound();
    StartRoutine("ConnectHelper", ConnectHelper());
}

Routine FacebookConnectUI::ConnectHelper() {
    Hide();
    co_await NextFrame();
}

void FacebookConnectUI::SkipPressed() {
    MainButtonSound();
    Hide();
}

}  // namespace cs
