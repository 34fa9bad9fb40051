#include "menus/EndGameScreen.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(EndGameScreen)

EndGameScreen* EndGameScreen::i() {
    if (EndGameScreen* cached = instance.get()) return cached;
    instance = ::cs::FindObjectOfType<EndGameScreen>();
    if (!instance) Log::Error("Error: There needs to be exactly one EndGameScreen in the scene.");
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
