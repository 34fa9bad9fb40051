#pragma once
// Under the store's tabs: the price of the selected locked item with the unlock button, or the
// player level the item needs.
#include "ui/UIScreen.h"

namespace cs {

class TextMesh;
class UIButton;

class UnlockDunkScreen : public UIScreen {
    CS_COMPONENT(UnlockDunkScreen, UIScreen)
public:
    static void Describe(Fields<UnlockDunkScreen>& f);
    static UnlockDunkScreen* i();

    Ref<UIButton> unlockButton;
    /// Not used by any operation.
    Ref<UIButton> previewButton;
    /// The price group (coin icon and costText).
    Ref<Transform> costTransform;
    /// The level-requirement group (with requiresText).
    Ref<Transform> requiresTransform;
    Ref<TextMesh> costText;
    Ref<TextMesh> requiresText;

    void OnEnable() override;
    void OnDisable() override;

    using UIScreen::Show;
    /// Switches the two groups and the button for an item of that cost and level; visible stays.
    void Show(int cost, int level);
};

}  // namespace cs
