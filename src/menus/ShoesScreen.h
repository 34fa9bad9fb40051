#pragma once
// The store's shoes tab: nine shoes tiles a page, the viewed pair spinning and tried on the stand,
// the owned indicator or the unlock panel, and the purchase.
#include <vector>

#include "menus/StoreScreen.h"

namespace cs {

class Dialog;
class FloatingShoe;
class UIButton;

class ShoesScreen : public StoreScreen {
    CS_COMPONENT(ShoesScreen, StoreScreen)
public:
    static void Describe(Fields<ShoesScreen>& f);
    static void Messages(MessageMap<ShoesScreen>& m);

    /// Parent of the tiles.
    Ref<Transform> shoesGroupTransform;
    Ref<FloatingShoe> selectedShoes;
    Ref<UIScreen> buyFooterScreen;
    /// The owned indicator, shown when the selected shoes are owned.
    Ref<UIButton> defaultScreen;
    std::vector<Ref<FloatingShoe>> shoesList;
    int visiblePage = -1;
    /// The tab's world position at start.
    Vector3 startPos;
    /// Real time of the last shoe-admiring animation.
    float timeOfLastPlay = -1000.0f;

    void Start() override;
    void Show() override;
    void Hide() override;

    void UpdateUI(int page);
    void UpdateButtonsUI();
    void ItemPressed(UIButton* button);
    void BuyPressed(UIButton* button);
    void BuyDialogEvent(Dialog* dialog);
    void CloseDialogEvent(Dialog* dialog);
    void DefaultPressed(UIButton*) {}

private:
    Routine AnimateShoeIdle();
};

}  // namespace cs
