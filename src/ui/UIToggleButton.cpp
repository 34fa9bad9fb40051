/*
 * Adds a two-state flip to a button's finished click and swaps the main texture to match.
 */
#include "ui/UIToggleButton.h"

#include "platform/content/Register.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace cs {

CS_REGISTER_COMPONENT(UIToggleButton)

void UIToggleButton::Describe(Fields<UIToggleButton>& f) {
    f.Add("textureAlt", &UIToggleButton::textureAlt).Optional()  // its label tells the state
        .Add("toggled", &UIToggleButton::toggled);
}

void UIToggleButton::InputUp(bool finished) {
    UIButton::InputUp(finished);  // the target sees the old state
    if (finished) Toggle();
}

void UIToggleButton::Toggle() {
    // The state flips even when there is no material to show it.
    toggled = !toggled;
    Material* m = renderer ? renderer->material() : nullptr;
    if (!m) return;
    // Without an alternative texture, the toggled state falls through to the button's first one.
    if (toggled && textureAlt)
        m->SetMainTexture(textureAlt);
    else if (!textures.empty())
        m->SetMainTexture(textures[0]);
}

}  // namespace cs
