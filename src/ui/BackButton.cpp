/*
 * Compares each frame what the title controller wants with what is on screen, and calls Show or
 * Hide only when they differ. The enabled button registers itself as the instance that i() looks
 * up. A tap arrives as the "Back" message, which leaves a connected match before the main menu
 * opens.
 */
#include "ui/BackButton.h"

#include "menus/TitleManager.h"
#include "online/MultiplayerManager.h"
#include "platform/content/Register.h"
#include "platform/render/Camera.h"
#include "ui/SceneInstance.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(BackButton)

void BackButton::Messages(MessageMap<BackButton>& m) { m.On<&BackButton::Back>("Back"); }

BackButton* BackButton::i() { return SceneInstance<BackButton>::Get(); }
void BackButton::OnEnable() { SceneInstance<BackButton>::Set(this); }
void BackButton::OnDisable() { SceneInstance<BackButton>::Clear(this); }

void BackButton::Start() {
    raycastCamera_ = TaggedCamera("UICamera");
    title_ = TitleManager::i();  // looked up once: a scene without a title controller logs once
}

void BackButton::Update() {
    TitleManager* title = title_.get();
    // Without a title controller the button counts as unwanted and stays hidden.
    const bool wanted = title && title->ShouldShowBackButton();
    if (wanted && !visible_)
        Show();
    else if (!wanted && visible_)
        Hide(true);
}

void BackButton::Back() {
    UIManager* ui = UIManager::i();
    if (ui) ui->PlaySound(UISound::MainButton);
    // Exists is asked first, so i() is not called when there is no multiplayer manager.
    MultiplayerManager* online = MultiplayerManager::Exists() ? MultiplayerManager::i() : nullptr;
    if (online && online->connected) online->LeaveMatch();
    if (ui) ui->backButtonCrumb.Play();
    if (TitleManager* title = TitleManager::i()) title->ShowMainMenu();
}

}  // namespace cs
