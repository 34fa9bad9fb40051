#pragma once
// The end-of-game screen. Here: showing it with a game's result, and its continue button.
#include "foundation/Script.h"
#include "modes/GameType.h"
#include "platform/core/WorldStatic.h"

namespace cs {

class EndGameScreen : public Script {
    CS_COMPONENT(EndGameScreen, Script)
public:
    static void Messages(MessageMap<EndGameScreen>& m);

    bool Visible = false;
    GameType gameType = GameType::Arcade;
    EndGameType endGame = EndGameType::GameClockExpired;
    int leftScore = 0, rightScore = 0, ourScore = 0, opponentScore = 0;

    /// The one end-of-game screen, found on first use and cached.
    static EndGameScreen* i();
    /// The one in the loaded scenes, or null without a log line.
    static EndGameScreen* Current();
    /// Fills and shows the screen for a game type with these scores.
    void Show(GameType gt, EndGameType end, int left, int right, int ours, int theirs);
    void Hide() { Visible = false; }
    /// After a team-match game: the season-end card once the series is over, else the pre-match screen.
    void ContinueButtonPressed();

private:
    static constexpr WorldRef<EndGameScreen> instance{};
};

}  // namespace cs
