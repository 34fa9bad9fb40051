#pragma once
#include "ui/UIButton.h"

namespace cs {

class TextMesh;

/// A button of a dialog: sends "ButtonPressed" with itself to the nearest dialog above it and
/// darkens its label while pressed.
class DialogButton : public UIButton {
    CS_COMPONENT(DialogButton, UIButton)
public:
    static void Describe(Fields<DialogButton>& f);

    /// The label's text.
    Ref<TextMesh> text;
    Color downColor{0.7f, 0.7f, 0.7f, 1.0f};
    Color upColor{1.0f, 1.0f, 1.0f, 1.0f};

    void OnEnable() override;
    using UIButton::InputDown;
    void InputDown() override;
    void InputUp(bool finished) override;

private:
    void SetLabelColor(const Color& c);
};

}  // namespace cs
