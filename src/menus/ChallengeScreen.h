#pragma once
// The choice of how to play a challenge; nothing shows it.
#include "modes/GameType.h"
#include "ui/UIScreen.h"

namespace cs {

class ChallengeScreen : public UIScreen {
    CS_COMPONENT(ChallengeScreen, UIScreen)
public:
    static void Messages(MessageMap<ChallengeScreen>& m);
    static ChallengeScreen* i();

    GameType targetGameType = GameType::Hotspots;

    void OnEnable() override;
    void OnDisable() override;

    void Show(GameType gameType);
    /// Slides in from the right in the title, from the left in a game.
    void Show() override;

    void LocalGamePressed();
    void FacebookPressed();
    void GameCenterPressed();
    void RandomPressed();
};

}  // namespace cs
