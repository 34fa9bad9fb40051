/*
 * Links a button to the dialog above it and tints its label while pressed. Enabling sets the
 * target and message, and the press handlers recolour the label before passing on to UIButton.
 */
#include "ui/DialogButton.h"

#include "platform/content/Register.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "ui/Dialog.h"

namespace cs {

CS_REGISTER_COMPONENT(DialogButton)

void DialogButton::Describe(Fields<DialogButton>& f) {
    f.Add("text", &DialogButton::text).Add("downColor", &DialogButton::downColor).Add("upColor", &DialogButton::upColor);
    f.Add("target", &DialogButton::target).Optional();  // its dialog, found when enabled
}

void DialogButton::OnEnable() {
    // Looked up at each enable, replacing any stored target; with no dialog above, the target is
    // null.
    Dialog* dialog = GetComponentUpwards<Dialog>();
    target = dialog ? dialog->gameObject() : nullptr;
    messageName = "ButtonPressed";
}

void DialogButton::SetLabelColor(const Color& c) {
    Renderer* r = text ? text->renderer() : nullptr;
    // A missing text, renderer or material just leaves the colour alone.
    if (Material* m = r ? r->material() : nullptr) m->SetColor(c);
}

void DialogButton::InputDown() {
    SetLabelColor(downColor);
    UIButton::InputDown();
}

void DialogButton::InputUp(bool finished) {
    SetLabelColor(upColor);
    UIButton::InputUp(finished);
}

}  // namespace cs
