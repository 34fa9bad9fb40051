/*
 * Handles the Done button of a mission dialog: it closes the dialog, refreshes the missions,
 * stores a flag and leaves the game, in that order. The enabled dialog registers itself as the
 * scene's instance.
 */
#include "menus/MissionLevelCompletedUI.h"

#include "foundation/CloudPrefs.h"
#include "modes/GameManager.h"
#include "modes/MissionManager.h"
#include "platform/content/Register.h"
#include "simulation/OptionalSingleton.h"
#include "ui/SceneInstance.h"

namespace cs {

CS_REGISTER_COMPONENT(MissionLevelCompletedUI)

void MissionLevelCompletedUI::Messages(MessageMap<MissionLevelCompletedUI>& m) {
    m.On<&MissionLevelCompletedUI::DonePressed>("DonePressed");
}

MissionLevelCompletedUI* MissionLevelCompletedUI::i() { return SceneInstance<MissionLevelCompletedUI>::Get(); }
void MissionLevelCompletedUI::OnEnable() { SceneInstance<MissionLevelCompletedUI>::Set(this); }
void MissionLevelCompletedUI::OnDisable() { SceneInstance<MissionLevelCompletedUI>::Clear(this); }

void MissionLevelCompletedUI::DonePressed() {
    Hide();
    if (MissionManager* missions = OptionalSingleton<MissionManager>()) missions->UpdateUI();
    // Stored before Quit, so the flag is already set by the time the game is left.
    CloudPrefs::SetInt("ForceChallenge", 1);
    if (GameManager* game = GameManager::Current()) game->Quit();
}

}  // namespace cs
