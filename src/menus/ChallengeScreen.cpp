/*
 * Remembers which kind of game was asked for, slides the panel in and acts on the chosen opponent
 * button. The game type passed to Show is kept in targetGameType until LocalGamePressed hands it
 * to TitleManager. The other buttons play a sound and close the panel without loading a level.
 */
#include "menus/ChallengeScreen.h"

#include "foundation/Utilityx.h"
#include "menus/TitleManager.h"
#include "platform/content/Register.h"
#include "simulation/OptionalSingleton.h"
#include "ui/SceneInstance.h"
#include "ui/SlideInScreen.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(ChallengeScreen)

namespace {
void ChallengeButtonSound() {
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->PlaySound(UISound::MainButton);
}
}  // namespace

void ChallengeScreen::Messages(MessageMap<ChallengeScreen>& m) {
    m.On<&ChallengeScreen::LocalGamePressed>("LocalGamePressed")
        .On<&ChallengeScreen::FacebookPressed>("FacebookPressed")
        .On<&ChallengeScreen::GameCenterPressed>("GameCenterPressed")
        .On<&ChallengeScreen::RandomPressed>("RandomPressed");
}

ChallengeScreen* ChallengeScreen::i() { return SceneInstance<ChallengeScreen>::Get(); }
void ChallengeScreen::OnEnable() { SceneInstance<ChallengeScreen>::Set(this); }
void ChallengeScreen::OnDisable() { SceneInstance<ChallengeScreen>::Clear(this); }

void ChallengeScreen::Show(GameType gameType) {
    // Stored before the panel opens, because the button handlers take no game type of their own.
    targetGameType = gameType;
    Show();
}

void ChallengeScreen::Show() {
    UIScreen::Show();
    // A new component on each showing starts the slide afresh instead of reusing one left from the
    // last time.
    SlideInScreen* slide = Utilityx::ReplaceComponent<SlideInScreen>(gameObject());
    slide->length = 0.4f;
    // The panel starts to one side when a TitleManager exists and to the opposite side otherwise,
    // 0.6 away in both cases.
    slide->startOffset = {TitleManager::Exists() ? 0.6f : -0.6f, 0.0f, 0.0f};
}

void ChallengeScreen::LocalGamePressed() {
    ChallengeButtonSound();
    Hide();
    // Without a TitleManager the press only closes the panel.
    if (TitleManager::Exists())
        if (TitleManager* title = TitleManager::i()) title->LoadGameLevel(targetGameType);
}

void ChallengeScreen::FacebookPressed() {
    ChallengeButtonSound();
    Hide();
}

void ChallengeScreen::GameCenterPressed() {
    ChallengeButtonSound();
    Hide();
}

void ChallengeScreen::RandomPressed() {
    ChallengeButtonSound();
    GameCenterPressed();
}

}  // namespace cs
