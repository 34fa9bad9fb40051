#pragma once
// The store frame: the category header and page counter, the four category tabs of which one is
// active, the category and page buttons, the unlock button forwarded to the active tab, and the
// big-heads switch.
#include <memory>

#include "menus/RosterState.h"
#include "platform/audio/AudioClip.h"
#include "ui/UIScreen.h"

namespace cs {

class Dialog;
class StoreScreen;
class TextMesh;
class UIButton;
class UIToggleButton;

class Playerboard : public UIScreen {
    CS_COMPONENT(Playerboard, UIScreen)
public:
    static void Describe(Fields<Playerboard>& f);
    static void Messages(MessageMap<Playerboard>& m);
    static Playerboard* i();

    Ref<StoreScreen> shoesScreen, teamsScreen, ballsScreen, dunkScreen;
    /// The tab shown now; none before the first category is shown.
    Ref<StoreScreen> activeScreen;
    Ref<UIScreen> header, subheader;
    Ref<TextMesh> headerText, subheaderText;
    Ref<UIToggleButton> bigHeadsButton;
    Ref<TextMesh> bigHeadsText;
    /// The tab that the next Show() opens.
    cs::RosterState showRosterState = cs::RosterState::Teams;
    std::shared_ptr<AudioClip> storeClip;
    cs::RosterState rosterState = cs::RosterState::Teams;
    int currentPage = 1;
    int rosterScreenCount = 4;

    cs::RosterState RosterState() const { return rosterState; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Show() override;
    void Hide() override;

    void ShowRosterUI(cs::RosterState rs);
    /// Redraws the shoes tab (the viewed shoes depend on the viewed character).
    void UpdateUI();

    void BuyPressed(UIButton* button);
    void PreviousCategoryPressed();
    void NextCategoryPressed();
    void PreviousGroupPressed(UIButton* button);
    void NextGroupPressed(UIButton* button);
    void ToggleBigHeadsPressed(UIButton* button);
    void CloseDialogEvent(Dialog* dialog);

private:
    StoreScreen* TabFor(cs::RosterState rs) const;
    void StepCategory(int by);
    void StepPage(int by);
    void WritePageCounter();
    void WriteBigHeadsText();
};

}  // namespace cs
