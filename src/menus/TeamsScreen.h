#pragma once
// The store's teams tab: nine team tiles a page, the selected team on the stand, the unlock panel
// for a locked team and its purchase (a team unlocks its two characters).
#include <vector>

#include "menus/StoreScreen.h"

namespace cs {

class Dialog;
class FloatingTeam;
class UIButton;

class TeamsScreen : public StoreScreen {
    CS_COMPONENT(TeamsScreen, StoreScreen)
public:
    static void Describe(Fields<TeamsScreen>& f);
    static void Messages(MessageMap<TeamsScreen>& m);

    Ref<FloatingTeam> selectedTeam;
    Ref<UIButton> switchButton, infoButton;
    std::vector<Ref<FloatingTeam>> teamList;
    /// The page drawn, -1 for none.
    int visiblePage = -1;

    void Start() override;
    void Show() override;
    void Hide() override;

    void UpdateUI(int page);
    void UpdateButtonsUI();
    void SetTeamColor(FloatingTeam* tile, bool selected);

    void ItemPressed(UIButton* button);
    void SwitchPressed(UIButton* button);
    void BuyPressed(UIButton* button);
    void BuyCharacterDialogEvent(Dialog* dialog);
    void CloseDialogEvent(Dialog* dialog);

    /// The confirmation body for a team of that cost.
    static std::string BuyText(int cost);
};

}  // namespace cs
