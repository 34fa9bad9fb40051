#pragma once
#include "ui/UIButton.h"

namespace cs {

/// A button that flips between two states on each finished click, after its message went out.
class UIToggleButton : public UIButton {
    CS_COMPONENT(UIToggleButton, UIButton)
public:
    static void Describe(Fields<UIToggleButton>& f);

    /// Main texture while toggled.
    std::shared_ptr<Texture> textureAlt;
    bool toggled = false;

    void InputUp(bool finished) override;
    /// Flips toggled and shows the matching texture (the store also calls it to show a saved state).
    void Toggle();
};

}  // namespace cs
