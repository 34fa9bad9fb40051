#pragma once
#include "ui/UIScreen.h"

namespace cs {

class TextMesh;

/// The banner naming the location of the next team-match opponent; it hides itself after 3.2 s.
class StartGameUI : public UIScreen {
    CS_COMPONENT(StartGameUI, UIScreen)
public:
    static void Describe(Fields<StartGameUI>& f);
    static StartGameUI* i();

    Ref<TextMesh> textMesh;

    void OnEnable() override;
    void OnDisable() override;
    void Show() override;
    void Hide() override { UIScreen::Hide(); }

private:
    Routine HideHelper();
};

}  // namespace cs
