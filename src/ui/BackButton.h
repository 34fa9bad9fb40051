#pragma once
#include "ui/UIButton.h"

namespace cs {

class TitleManager;

/// The title's back button: shown whenever the title controller offers a way back to the main menu;
/// a tap leaves a running online match and returns to the main menu.
class BackButton : public UIButton {
    CS_COMPONENT(BackButton, UIButton)
public:
    static void Messages(MessageMap<BackButton>& m);
    static BackButton* i();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    /// The click handler.
    void Back();

private:
    Ref<TitleManager> title_;
};

}  // namespace cs
