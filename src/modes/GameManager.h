#pragma once
// The game manager: runs every game from launch to end. Here: its fields, events and mode tests.
#include <vector>

#include "foundation/SingletonScript.h"
#include "modes/GameState.h"
#include "modes/GameType.h"
#include "platform/core/Event.h"

namespace cs {

class GameManager : public SingletonScript<GameManager> {
    CS_COMPONENT(GameManager, SingletonScript<GameManager>)
public:
    static void Describe(Fields<GameManager>& f);

    /// Raised once per new game.
    static inline Event<GameType> newGameEvent;
    /// Raised by the end of a game, by retry (Reset) and by quit (Quit).
    static inline Event<EndGameType> endGameEvent;
    static inline Event<bool> pauseEvent;

    /// Element 0 is spawned by the court manager at the start of a practice game.
    std::vector<Ref<GameObject>> practicePrefabs;
    /// Arcade game clock in seconds.
    float arcadeGameLength = 150.0f;
    GameDifficulty difficulty = GameDifficulty::Medium;
    bool paused = false;

    bool Paused() const { return paused; }
    /// The scene's game manager, or null without a log line when there is none.
    static GameManager* Current();

    /// A coin on the court was picked up.
    void GiveCoins(int amount);

    // Mode tests, the same as the game state's.
    static bool ArcadeGame() { return GameState::ArcadeGame(); }
    static bool SingleplayerGame() { return GameState::SingleplayerGame(); }
    static bool MultiplayerGame() { return GameState::MultiplayerGame(); }
    static bool HotspotsGame() { return GameState::HotspotsGame(); }
    static bool HorseGame() { return GameState::HorseGame(); }
    static bool AroundTheWorldGame() { return GameState::AroundTheWorldGame(); }
    static bool ShootoutGame() { return GameState::ShootoutGame(); }
    static bool ChallengeGame() { return GameState::ChallengeGame(); }
    static bool TutorialGame() { return GameState::TutorialGame(); }
    static bool PracticeGame() { return GameState::PracticeGame(); }

    // What the header shows.
    static bool ModeUsesScore();
    static bool ModeUsesClock();
    static bool ModeUsesDunkBar() { return true; }
    static bool ModeUsesShotClock();

    /// The level progress a finished game earns: (0.00125 x score in a Hotspots game, else 0.2) x the
    /// catalogue's levelling difficulty at the current level / 20, clamped to 0..1.
    static float LevelForScore(int score);
};

}  // namespace cs
