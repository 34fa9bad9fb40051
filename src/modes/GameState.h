#pragma once
// The one shared record of the current game: type, life state, players and coins picked up.
#include <vector>

#include "foundation/Script.h"
#include "modes/GameType.h"
#include "platform/core/Event.h"
#include "platform/core/WorldStatic.h"

namespace cs {

class Player;

/// Outlives every scene load (it sits on a kept object) and is never saved.
class GameState : public Script {
    CS_COMPONENT(GameState, Script)
public:
    enum class State : int { NotPlaying = 0, Playing = 1, Crashing = 2, EndGame = 3 };

    /// The one game state: cached, else found among the loaded objects, else made (never null).
    static GameState* i();

    bool GameActive = false;
    cs::GameType GameType = cs::GameType::Arcade;
    int Environment = 1000;
    State CurrentState = State::NotPlaying;
    /// The main player first, then the others in the order they were added.
    std::vector<Ref<cs::Player>> Players;
    /// The main (local human) player.
    Ref<cs::Player> Player;
    int CoinsEarned = 0;

    Ref<cs::Player> MainPlayer() const { return Player; }
    void AddPlayer(Ref<cs::Player> s, bool isMain);
    void SetMainPlayer(Ref<cs::Player> p) { Player = p; }
    void RemovePlayer(Ref<cs::Player> p);
    /// Destroys the main player's whole object (the reference is left) and empties the list.
    void ClearPlayers();
    /// Not active, not playing, players cleared, no coins; the game type stays.
    void Reset();
    void NewGame(cs::GameType gt);
    void SetGameActive(bool val) { GameActive = val; }
    void EndGame();
    void ClearScores() { CoinsEarned = 0; }

    // Mode tests on the current game type.
    static bool ArcadeGame();
    static bool SingleplayerGame();
    static bool MultiplayerGame();
    static bool HotspotsGame();
    static bool HorseGame();
    static bool AroundTheWorldGame();
    static bool ShootoutGame();
    static bool ChallengeGame();
    static bool TutorialGame();
    static bool PracticeGame();

    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr WorldRef<GameState> instance{};
    static cs::GameType Current() { return i()->GameType; }
    Subscription sceneLoaded_;
};

}  // namespace cs
