#include "menus/EndGameScreen.h"

#include "modes/TeamMatchEndScreen.h"
#include "modes/TeamMatchManager.h"
#include "modes/TeamMatchScreen.h"
#include "platform/content/Register.h"
#include "simulation/OptionalSingleton.h"
#include "ui/UIManager.h"

namespace cs {

CS_REGISTER_COMPONENT(EndGameScreen)

void EndGameScreen::Messages(MessageMap<EndGameScreen>& m) {
    m.On<&EndGameScreen::ContinueButtonPressed>("ContinueButtonPressed");
}

void EndGameScreen::ContinueButtonPressed() {
    if (UIManager* ui = OptionalSingleton<UIManager>()) ui->PlaySound(UISound::MainButton);
    Hide();
    TeamMatchManager* series = OptionalSingleton<TeamMatchManager>();
    if (series && series->NextOpponent() == -1) {
        if (TeamMatchEndScreen* card = OptionalSingleton<TeamMatchEndScreen>()) card->Show();
    } else if (TeamMatchScreen* prematch = TeamMatchScreen::i()) {
        prematch->Show();
    }
}

EndGameScreen* EndGameScreen::i() {
    if (EndGameScreen* cached = instance.get()) return cached;
    instance = ::cs::FindObjectOfType<EndGameScreen>();
    if (!instance) Log::Error("Error: There needs to be exactly one EndGameScreen in the scene.");
    return instance.get();
}

EndGameScreen* EndGameScreen::Current() {
    if (EndGameScreen* cached = instance.get()) return cached;
    instance = ::cs::FindObjectOfType<EndGameScreen>();
    return instance.get();
}

void EndGameScreen::Show(GameType gt, EndGameType end, int left, int right, int ours, int theirs) {
    gameType = gt;
    endGame = end;
    leftScore = left;
    rightScore = right;
    ourScore = ours;
    opponentScore = theirs;
    Visible = true;
}

}  // namespace cs
