/*
 * Takes "ShowButton" and "HideButton" through its message map and switches the renderer on its own
 * object to match; an object without a renderer ignores both.
 */
#include "ui/UIButtonChild.h"

#include "platform/content/Register.h"
#include "platform/render/Renderer.h"

namespace cs {

CS_REGISTER_COMPONENT(UIButtonChild)

void UIButtonChild::Messages(MessageMap<UIButtonChild>& m) {
    m.On<&UIButtonChild::ShowButton>("ShowButton").On<&UIButtonChild::HideButton>("HideButton");
}

void UIButtonChild::ShowButton() {
    if (auto* r = GetComponent<Renderer>()) r->SetEnabled(true);
}

void UIButtonChild::HideButton() {
    if (auto* r = GetComponent<Renderer>()) r->SetEnabled(false);
}

}  // namespace cs
