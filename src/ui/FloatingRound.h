#pragma once
#include "ui/UIScreen.h"

namespace cs {

class TextMesh;

/// A round label that fades away when hidden.
class FloatingRound : public UIScreen {
    CS_COMPONENT(FloatingRound, UIScreen)
public:
    static void Describe(Fields<FloatingRound>& f);
    static FloatingRound* i();

    Ref<TextMesh> text;

    void OnEnable() override;
    void OnDisable() override;
    void Hide() override { UIScreen::Hide(); }
    void Hide(bool immediately);

private:
    Routine HideHelper();
};

}  // namespace cs
