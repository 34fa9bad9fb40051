#include "modes/Tutorial.h"

#include "platform/content/Register.h"
#include "platform/render/TextMesh.h"

namespace cs {

CS_REGISTER_COMPONENT(Tutorial)

void Tutorial::Describe(Fields<Tutorial>& f) { f.Add("bodyText", &Tutorial::bodyText); }

void Tutorial::Messages(MessageMap<Tutorial>& m) { m.On<&Tutorial::ContinuePressed>("ContinuePressed"); }

Tutorial* Tutorial::i() {
    if (Tutorial* registered = instance.get()) return registered;
    instance = ::cs::FindObjectOfType<Tutorial>();
    if (!instance.get()) Log::Error("Error: There needs to be exactly one Tutorial in the scene.");
    return instance.get();
}

void Tutorial::OnEnable() {
    UIScreen::OnEnable();
    instance = this;
}

void Tutorial::OnDisable() {
    if (instance.get() == this) instance = nullptr;
    UIScreen::OnDisable();
}

void Tutorial::ShowWithAutoHide(bool hideWhenDone) {
    Show();
    waitingOnAction = true;
    autoHide = hideWhenDone;
}

void Tutorial::SetText(const std::string& text) {
    if (TextMesh* label = bodyText.get()) label->SetText(text);
}

void Tutorial::ContinuePressed() {
    waitingOnAction = false;
    if (autoHide) Hide();
}

}  // namespace cs
