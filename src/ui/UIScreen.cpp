/*
 * Switches a whole screen by walking two lists that Awake collects once: the subtree's renderers
 * and its buttons. Objects added under the screen later are in neither list and are not switched.
 * The static calls find a screen by name and pass on to the same Show and Hide.
 */
#include "ui/UIScreen.h"

#include <string>

#include "platform/content/Register.h"
#include "platform/render/Renderer.h"
#include "ui/UIButton.h"

namespace cs {

CS_REGISTER_COMPONENT(UIScreen)

void UIScreen::Awake() {
    childRenderers.clear();
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true)) childRenderers.emplace_back(r);
    childButtons.clear();
    for (UIButton* b : gameObject()->GetComponentsInChildren<UIButton>(false)) childButtons.emplace_back(b);
    // Hide is virtual, so a derived screen's version already runs here; it comes last because it
    // needs both lists filled.
    Hide();
}

void UIScreen::Show() {
    for (const Ref<Renderer>& r : childRenderers)
        if (Renderer* live = r.get()) live->SetEnabled(true);
    // The object is tested at each call, as a button active at creation may have been deactivated
    // or destroyed since.
    for (const Ref<UIButton>& b : childButtons)
        if (UIButton* live = b.get(); live && live->gameObject()->activeInHierarchy()) live->Show();
    SendMessage("ShowScreen", {}, SendMessageOptions::DontRequireReceiver);
    visible = true;
}

void UIScreen::Hide() {
    for (const Ref<Renderer>& r : childRenderers)
        if (Renderer* live = r.get()) live->SetEnabled(false);
    for (const Ref<UIButton>& b : childButtons)
        if (UIButton* live = b.get(); live && live->gameObject()->activeInHierarchy()) live->Hide(true);
    SendMessage("HideScreen", {}, SendMessageOptions::DontRequireReceiver);
    visible = false;
}

UIScreen* UIScreen::Lookup(std::string_view name) {
    GameObject* go = GameObject::Find(name);
    if (!go) {
        Log::Error("Couldn't find screen named: " + std::string(name));
        return nullptr;
    }
    UIScreen* screen = go->GetComponent<UIScreen>();
    // Show and Hide by name report an object without a screen; Find returns null for it without a
    // word.
    if (!screen) Log::Error("Couldn't find screen component on: " + std::string(name));
    return screen;
}

UIScreen* UIScreen::Find(std::string_view name) {
    GameObject* go = GameObject::Find(name);
    if (!go) {
        Log::Error("Couldn't find screen named: " + std::string(name));
        return nullptr;
    }
    return go->GetComponent<UIScreen>();
}

UIScreen* UIScreen::Show(std::string_view name) {
    UIScreen* screen = Lookup(name);
    if (screen) screen->Show();
    return screen;
}

void UIScreen::Hide(std::string_view name) {
    if (UIScreen* screen = Lookup(name)) screen->Hide();
}

}  // namespace cs
