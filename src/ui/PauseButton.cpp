/*
 * Relays button messages to the game: a handler bound by name calls Forward, which plays the click
 * and sends the same name to the current game manager's object. While enabled, the component is
 * registered as the scene instance that i() returns.
 */
#include "ui/PauseButton.h"

#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "platform/content/Register.h"
#include "platform/render/Camera.h"
#include "ui/SceneInstance.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(PauseButton)

void PauseButton::Messages(MessageMap<PauseButton>& m) {
    // These names are the ones the handlers pass on, so a renamed message has to change here and
    // in its Forward call.
    m.On<&PauseButton::Pause>("Pause")
        .On<&PauseButton::ResumeButtonPressed>("ResumeButtonPressed")
        .On<&PauseButton::RetryButtonPressed>("RetryButtonPressed")
        .On<&PauseButton::ReplayButtonPressed>("ReplayButtonPressed")
        .On<&PauseButton::StatsButtonPressed>("StatsButtonPressed")
        .On<&PauseButton::QuitButtonPressed>("QuitButtonPressed");
}

void PauseButton::Describe(Fields<PauseButton>& f) {
    f.Add("target", &PauseButton::target).Optional();  // the game manager, taken at start
}

PauseButton* PauseButton::i() { return SceneInstance<PauseButton>::Get(); }
void PauseButton::OnEnable() { SceneInstance<PauseButton>::Set(this); }
// Clears the slot only if this button still holds it, so disabling an old button leaves a newer
// registration in place.
void PauseButton::OnDisable() { SceneInstance<PauseButton>::Clear(this); }

void PauseButton::Start() {
    if (!target && GameState::i()->GameActive)
        if (GameManager* manager = GameManager::Current()) target = manager->gameObject();
    raycastCamera_ = TaggedCamera("UICamera");
}

void PauseButton::Forward(const char* message) {
    if (UIManager* ui = UIManager::i()) ui->PlaySound(UISound::MainButton);
    // The manager is looked up on each press and target is not read, so a manager that changed
    // since Start still gets the message. With no manager, only the click is heard.
    if (GameManager* manager = GameManager::Current())
        ::cs::SendMessage(manager->gameObject(), message, {}, SendMessageOptions::RequireReceiver);
}

}  // namespace cs
