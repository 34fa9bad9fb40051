#pragma once
// Online-match data of the game being played.
#include "foundation/SingletonScript.h"

namespace cs {

class MultiplayerGameManager : public SingletonScript<MultiplayerGameManager> {
    CS_COMPONENT(MultiplayerGameManager, SingletonScript<MultiplayerGameManager>)
public:
    static void Describe(Fields<MultiplayerGameManager>& f);

    /// The game being played is an online game (set at every launch).
    bool multiplayerGame = false;
    /// The opponent's picks from the handshake; -1 until chosen.
    int opponentSelectedCharacter = -1;
    int opponentSelectedShoes = -1;
    int opponentTeammateSelectedCharacter = -1;
    int opponentSelectedBall = -1;

    /// multiplayerGame of the scene's manager; false when the scene has none.
    static bool IsMultiplayerGame();
};

}  // namespace cs
