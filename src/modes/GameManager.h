#pragma once
// The game manager: runs every game from launch to end. Launch and the new-game sequence, the
// reactions to what happens on the court, the end of a game, and pause, retry, replay and quit.
#include <string>
#include <vector>

#include "foundation/SingletonScript.h"
#include "modes/GameState.h"
#include "modes/GameType.h"
#include "platform/core/Event.h"
#include "simulation/ShotType.h"

namespace cs {

class Ball;
class Player;
class VSScreen;

class GameManager : public SingletonScript<GameManager> {
    CS_COMPONENT(GameManager, SingletonScript<GameManager>)
public:
    static void Describe(Fields<GameManager>& f);
    static void Messages(MessageMap<GameManager>& m);

    /// Raised once per new game.
    static inline Event<GameType> newGameEvent;
    /// Raised by the end of a game, by retry (Reset) and by quit (Quit).
    static inline Event<EndGameType> endGameEvent;
    /// True when the pause screen opens, false on resume.
    static inline Event<bool> pauseEvent;

    // Content.
    /// Element 0 is spawned by the court manager at the start of a practice game.
    std::vector<Ref<GameObject>> practicePrefabs;
    Ref<GameObject> onFirePrefab;
    Ref<GameObject> mobileDunkBar, desktopDunkBar;
    /// The versus screen made at the start of versus games and at the end of online ones.
    Ref<VSScreen> vsScreenPrefab;
    /// The title object of the title scene; none in court scenes.
    Ref<GameObject> titleManager;
    /// Launch a team-match game when the object starts.
    bool autoLaunch = false;
    /// Arcade game clock in seconds.
    float arcadeGameLength = 150.0f;
    GameDifficulty difficulty = GameDifficulty::Medium;
    float mainFOV = 28.0f;
    float mainAltFOV = 35.0f;
    float aroundTheWorldFOV = 32.0f;
    float playerShootingFOV = 18.0f;
    float ballShootingFOV = 18.0f;
    float firstPersonFOV = 46.0f;
    float freeThrowsFOV = 45.0f;

    // Run time.
    bool paused = false;
    /// Seconds of active play in the current game.
    float gameTime = 0.0f;
    /// The end-of-game sequence runs.
    bool endingGame = false;
    /// Longest the end waits, in game seconds, for the plays under way to finish (a jump shot with its
    /// flight, a dunk): a play that never finishes, or a peer that keeps starting new ones, holds it no longer.
    static constexpr float kPlayUnderWayLimit = 6.0f;
    /// Longest an online end waits, in game seconds, for the peer's end message once ours is sent. The
    /// peer's own end may wait kPlayUnderWayLimit for its plays, then its last messages may be resent
    /// on a lossy link until the rooms give up on it (12 s of silence, which ends the wait at once):
    /// a shorter wait records the match without baskets the peer's device counts.
    static constexpr float kPeerFinishLimit = 20.0f;

    bool Paused() const { return paused; }
    float GameTime() const { return gameTime; }
    /// The scene's game manager, or null without a log line when there is none or its object is
    /// inactive (the title scene's, between games).
    static GameManager* Current();

    // Engine moments.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool suspended) override;

    // Launch and start.
    /// Starts a game of the saved "GameType".
    void Launch();
    /// Resets and starts a game of that type; firstGame only from Launch; fade has no effect.
    void NewGame(GameType gt, bool firstGame, bool fade);
    /// Online start with the agreed type.
    void MultiplayerGameStart(GameType gt);
    /// Both sides agreed to play again.
    void Rematch();

    // Reactions during play (court manager events).
    void scoreEvent(Player* player, Ball* ball, int points, ShotType shotType);
    void missEvent(Player* player, Ball* ball, int points, ShotType shotType);
    void blockEvent(Player* player, Ball* ball);
    void gameClockExpiredEvent();
    /// A coin on the court was picked up.
    void GiveCoins(int amount);
    /// Practice-court buttons: toggle a teammate bot and an opposing bot.
    void AddPracticeBot();
    void AddPracticeBotEnemy();

    // End of game.
    /// Starts the end-of-game sequence while the court game is on and none runs.
    void EndGame(EndGameType endType, Player* winner);
    void EndGameClockExpired() { EndGame(EndGameType::GameClockExpired, nullptr); }
    /// The coins a finished game pays for the local side's score.
    int CoinsForScore(int score) const;

    // Pause, retry, replay and quit.
    /// Toggles pause, or asks to leave an online match.
    void Pause();
    bool CanPause() const;
    void ResumeButtonPressed();
    void StatsButtonPressed();
    void RetryButtonPressed();
    void ReplayButtonPressed();
    void QuitButtonPressed();
    /// The replay without the button sound (the team-match screen's play button).
    void Replay();
    /// The quit sequence without the button's preparations.
    void Quit();
    /// The native alert's answer: "Leave" leaves the online match.
    void alertButtonClickedEvent(const std::string& buttonName);
    void AlertButtonClicked(const std::string& buttonName) { alertButtonClickedEvent(buttonName); }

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

    /// "GameType" followed by the type's name, as analytics values read.
    static std::string GameTypeValue(GameType type);
    /// The versus presentation opens games of this type.
    static bool VersusType(GameType type);

private:
    // Start.
    Routine StartupHelper();
    Routine NewGameHelper(bool firstGame, bool fade);
    void NewGameSetup(bool firstGame);
    Routine PresentationHelper(bool firstGame);
    Routine VersusHelper(bool firstGame);
    Routine OpeningHelper(GameType type);
    Routine OnlineOpeningHelper(GameType type);
    void CountdownRule();
    void StartCountdown();
    bool CountingDown() const;
    bool MatchAgreed() const;
    void BeginPlay(GameType type);
    Routine JumpBallHelper();
    Routine FillRackHelper();
    /// Stops every routine of the last game and frees what it left behind.
    void StopOldGame();
    /// The routines of a game in progress (start, jump ball, taunts, end, tie watch) and dunk slow motions.
    void StopGameRoutines();

    // Reactions.
    void ScoreTaunts(Player* player, int points, ShotType shotType);
    void ScoreCoins(Player* player, int points, ShotType shotType);
    void ScoreTexts(Player* player, int points, ShotType shotType);
    Routine TauntAfterSecondsHelper(Ref<Player> player, float length);
    Routine TauntAfterDunkHelper(Ref<Player> player);
    void SpawnCoins(int count);
    bool IsShootingMode() const { return HotspotsGame() || AroundTheWorldGame() || ShootoutGame(); }
    bool IsFullCourtGame() const { return ArcadeGame() || PracticeGame() || TutorialGame(); }

    // End.
    Routine EndGameHelper(EndGameType endType, Ref<Player> winner);
    Routine WaitForNextScoreHelper();
    Routine OnlineEndingHelper();
    Routine WaitForPeerFinishHelper();
    Routine ClapHelper();
    /// Stops the court and saves all the game earned as one transaction; whether it was won.
    bool StopAndSaveTheEnd(EndGameType endType, Player* winner);
    void SaveCareerStatistics();
    void SaveEarnings();
    bool DecideWon();
    void Celebrate();

    // Pause, retry, replay, quit.
    Routine PauseHelper();
    Routine ReplayHelper();
    Routine QuitHelper();
    Routine ResetButtonAnimationHelper();
    static void ReloadCurrentScene();
    /// Out of a pause at once: time scale 1, pause screen hidden.
    void LeavePause();
    void StopForQuit();
    void RemoveOtherPlayers();
    void PlayButtonSound() const;

    // The last game's players from its setup; the roster does not destroy them itself.
    std::vector<Ref<Player>> previousPlayers_;
    Subscription score_, miss_, block_, clockExpired_, alertButton_;
};

}  // namespace cs
