/*
 * Holds back text changes until LateUpdate, so several in one frame cost a single write to the
 * text mesh.
 */
#include "ui/UIText.h"

#include "platform/content/Register.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"

namespace cs {

CS_REGISTER_COMPONENT(UIText)

void UIText::Describe(Fields<UIText>& f) { f.Add("text", &UIText::text); }

void UIText::Text(const std::string& value) {
    if (value == text) return;
    text = value;
    // The flag starts out true, so the text from the content is written once without any call.
    textDirty = true;
}

void UIText::Show() {
    if (auto* r = GetComponent<Renderer>()) r->SetEnabled(true);
}

void UIText::Hide() {
    if (auto* r = GetComponent<Renderer>()) r->SetEnabled(false);
}

void UIText::Start() { textMesh = GetComponent<TextMesh>(); }

void UIText::LateUpdate() {
    if (!textDirty) return;
    if (TextMesh* t = textMesh.get()) t->SetText(text);
    textDirty = false;
}

}  // namespace cs
