/*
 * Turns the renderers and buttons under the pause object on and off together, and passes each
 * button press to the game manager's object under the same message name. Both public ways of
 * showing end in the private Show, and differ only in whether the buttons listen at once.
 */
#include "menus/PauseScreen.h"

#include "modes/GameManager.h"
#include "platform/content/Register.h"
#include "platform/render/Renderer.h"
#include "simulation/OptionalSingleton.h"
#include "ui/UIButton.h"

namespace cs {

CS_REGISTER_COMPONENT(PauseScreen)

void PauseScreen::Messages(MessageMap<PauseScreen>& m) {
    m.On<&PauseScreen::ResumeButtonPressed>("ResumeButtonPressed")
        .On<&PauseScreen::RetryButtonPressed>("RetryButtonPressed")
        .On<&PauseScreen::StatsButtonPressed>("StatsButtonPressed")
        .On<&PauseScreen::ReplayButtonPressed>("ReplayButtonPressed")
        .On<&PauseScreen::QuitButtonPressed>("QuitButtonPressed");
}

// Callers have to test the result, as Forward does with the game manager.
PauseScreen* PauseScreen::Current() { return OptionalSingleton<PauseScreen>(); }

void PauseScreen::Show() { Show(false); }

void PauseScreen::ShowForPause() { Show(true); }

// Back from the statistics the buttons keep their 0.2 s wait: the statistics' Done lies over Quit.
void PauseScreen::Show(bool listenAtOnce) {
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(false)) r->SetEnabled(true);
    for (UIButton* b : gameObject()->GetComponentsInChildren<UIButton>(false))
        if (listenAtOnce)
            b->ShowListening();
        else
            b->Show();
}

void PauseScreen::Hide() {
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(false)) r->SetEnabled(false);
    for (UIButton* b : gameObject()->GetComponentsInChildren<UIButton>(false)) b->Hide(true);
}

// A name that no component on the game manager's object handles is dropped quietly, because of
// DontRequireReceiver. The message has no argument.
void PauseScreen::Forward(const char* message) {
    if (GameManager* game = GameManager::Current())
        ::cs::SendMessage(game->gameObject(), message, {}, SendMessageOptions::DontRequireReceiver);
}

}  // namespace cs
