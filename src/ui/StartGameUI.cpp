/*
 * Shows a banner with the next opponent's location and starts the timed hide. The current instance
 * is held through SceneInstance, set on enable and cleared on disable, and i() hands it out.
 */
#include "ui/StartGameUI.h"

#include "modes/TeamMatchManager.h"
#include "platform/content/Register.h"
#include "platform/render/TextMesh.h"
#include "players/CharacterManager.h"
#include "players/Team.h"
#include "ui/SceneInstance.h"

namespace cs {

CS_REGISTER_COMPONENT(StartGameUI)

void StartGameUI::Describe(Fields<StartGameUI>& f) { f.Add("textMesh", &StartGameUI::textMesh); }

StartGameUI* StartGameUI::i() { return SceneInstance<StartGameUI>::Get(); }
void StartGameUI::OnEnable() { SceneInstance<StartGameUI>::Set(this); }
void StartGameUI::OnDisable() { SceneInstance<StartGameUI>::Clear(this); }

void StartGameUI::Show() {
    UIScreen::Show();
    TeamMatchManager* series = TeamMatchManager::i();
    CharacterManager* catalogue = CharacterManager::i();
    // The lookup needs both managers. If either is absent, or no team has that ID, the label is
    // emptied, so that no earlier location stays on it.
    const Team* team = series && catalogue ? catalogue->TeamForID(series->NextOpponent()) : nullptr;
    if (textMesh) textMesh->SetText(team ? team->locationName : std::string());
    StartRoutine(HideHelper());
}

Routine StartGameUI::HideHelper() {
    co_await WaitForSeconds(3.2f);
    Hide();
}

}  // namespace cs
