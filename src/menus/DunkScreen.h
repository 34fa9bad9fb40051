#pragma once
// The store's dunks tab: nine dunk tiles a page, the selected dunk's name in flames and its large
// logo, the dunk unlock panel and the purchase.
#include <vector>

#include "menus/StoreScreen.h"

namespace cs {

class Dialog;
class FloatingItem;
class TextMesh;
class UIButton;

class DunkScreen : public StoreScreen {
    CS_COMPONENT(DunkScreen, StoreScreen)
public:
    static void Describe(Fields<DunkScreen>& f);
    static void Messages(MessageMap<DunkScreen>& m);

    Ref<Transform> dunkGroupTransform;
    Ref<FloatingItem> selectedItem;
    int selectedDunkID = 1000;
    /// The flames behind the dunk name.
    Ref<Transform> fireParticlesTransform;
    /// The large logo of the selected dunk.
    Ref<Transform> dunkLogoTransform;
    std::vector<Ref<UIButton>> slotButtons;
    std::vector<Ref<Transform>> slotIconTransforms;
    Ref<TextMesh> dunkName;
    std::vector<Ref<FloatingItem>> dunkList;
    int visiblePage = -1;

    void Start() override;
    void Show() override;
    void Hide() override;

    void UpdateUI(int page);
    void UpdateButtonsUI();
    void UpdateSelectedDunks() {}
    void ItemPressed(UIButton* button);
    void BuyPressed(UIButton* button);
    void BuyDialogEvent(Dialog* dialog);
    void CloseDialogEvent(Dialog* dialog);

    /// Width of the flames for a dunk name of that many characters: 21 at 8 or fewer, 32 at 16 or more.
    static float FlameWidth(size_t characters);

private:
    void ShowSelected(FloatingItem* tile);
};

}  // namespace cs
