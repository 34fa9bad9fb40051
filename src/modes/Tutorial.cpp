/*
 * Shows one tip at a time and remembers whether the player has dismissed it. A caller sets the
 * text and then shows the dialog, which raises waitingOnAction; the continue button's message
 * lowers it, and a waiting script polls that flag. An enabled dialog registers itself, and the
 * static lookups go through that registration.
 */
#include "modes/Tutorial.h"

#include "platform/content/Register.h"
#include "platform/render/TextMesh.h"
#include "simulation/OptionalSingleton.h"
#include "ui/BerpIn.h"
#include "ui/SceneInstance.h"
#include "ui/TextMeshWrapper.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(Tutorial)

void Tutorial::Describe(Fields<Tutorial>& f) {
    f.Add("bodyText", &Tutorial::bodyText)
        .Add("dialogTransform", &Tutorial::dialogTransform)
        .Add("slideInCurve", &Tutorial::slideInCurve)
        .Add("autoHide", &Tutorial::autoHide);
}

void Tutorial::Messages(MessageMap<Tutorial>& m) { m.On<&Tutorial::ContinuePressed>("ContinuePressed"); }

Tutorial* Tutorial::i() { return SceneInstance<Tutorial>::Get(); }
bool Tutorial::Exists() { return SceneInstance<Tutorial>::Registered(); }
bool Tutorial::Showing() {
    // Exists() is asked first, so i() with its search and log line is not reached when no dialog
    // is registered.
    Tutorial* tip = Exists() ? i() : nullptr;
    return tip && tip->Visible();
}

void Tutorial::OnEnable() { SceneInstance<Tutorial>::Set(this); }
void Tutorial::OnDisable() { SceneInstance<Tutorial>::Clear(this); }

void Tutorial::ShowWithAutoHide(bool a) {
    Show();
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->showDialog.Play();
    if (Transform* panel = dialogTransform.get()) BerpIn::BerpInTransform(panel, 0.4f, 1.25f);
    waitingOnAction = true;
    autoHide = a;
}

// A wrapper on the label breaks the tip into lines that fit the panel.
void Tutorial::SetText(const std::string& text) {
    TextMesh* label = bodyText.get();
    if (!label) return;
    label->SetText(text);
    if (TextMeshWrapper* wrapper = label->GetComponent<TextMeshWrapper>()) wrapper->WrapText();
}

void Tutorial::ContinuePressed() {
    // The flag drops even when autoHide is false, so a waiting script then goes on while the
    // dialog stays up.
    waitingOnAction = false;
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->PlaySound(UISound::MainButton);
    if (autoHide) Hide();
}

}  // namespace cs
