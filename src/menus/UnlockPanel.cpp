/*
 * Compares the player's level with the item's and turns a panel to its price side or its
 * requirement side.
 */
#include "menus/UnlockPanel.h"

#include <string>

#include "foundation/Utilityx.h"
#include "menus/LevelingScreen.h"
#include "platform/render/TextMesh.h"
#include "simulation/OptionalSingleton.h"
#include "ui/NumberText.h"
#include "ui/UIButton.h"

namespace cs::unlock_panel {

void Show(int cost, int level, UIButton* unlockButton, Transform* costGroup, Transform* requiresGroup,
          TextMesh* costText, TextMesh* requiresText) {
    LevelingScreen* levels = OptionalSingleton<LevelingScreen>();
    // Without a LevelingScreen the player counts as level 1, so a level 1 item still shows its
    // price and a level 2 item shows "Level 2".
    const int playerLevel = levels ? levels->CurrentLevel() : 1;
    const bool needsLevel = playerLevel < level;
    if (costGroup) Utilityx::SetVisibility(costGroup, !needsLevel);
    if (requiresGroup) Utilityx::SetVisibility(requiresGroup, needsLevel);
    if (needsLevel) {
        if (requiresText) requiresText->SetText("Level " + std::to_string(level));
        if (unlockButton) unlockButton->Hide(true);
        // The cost text keeps its earlier content, hidden with its group.
        return;
    }
    if (costText) costText->SetText(NumberText::N0(cost));
    if (unlockButton) unlockButton->Show();
}

}  // namespace cs::unlock_panel
