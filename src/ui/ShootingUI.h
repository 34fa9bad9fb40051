#pragma once
#include <string>

#include "ui/UIScreen.h"

namespace cs {

class Renderer;
class TextMesh;

/// A message box with a line of shot feedback; it fades away 3 s after the last show.
class ShootingUI : public UIScreen {
    CS_COMPONENT(ShootingUI, UIScreen)
public:
    static void Describe(Fields<ShootingUI>& f);
    static ShootingUI* i();

    Ref<TextMesh> bodyText;
    /// A coin icon, switched off at creation.
    Ref<Renderer> coinRenderer;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Show() override { UIScreen::Show(); }
    /// Also stops the pending auto-hide.
    void Hide() override;
    void Show(const std::string& text);

private:
    Routine HideHelper();
};

}  // namespace cs
