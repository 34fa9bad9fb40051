#pragma once
// The rules hub of the court: scores, possession, game and shot clocks, make window, shooting spots
// and the events through which shots, baskets, misses, blocks and stuns are announced.
#include <array>
#include <string>
#include <vector>

#include "foundation/SingletonScript.h"
#include "modes/GameType.h"
#include "platform/core/Event.h"
#include "presentation/AudioCrumb.h"
#include "simulation/ShotPlacement.h"
#include "simulation/ShotType.h"

namespace cs {

class Ball;
class Basket;
class Coin;
class DunkSpot;
class Player;

class CourtManager : public SingletonScript<CourtManager> {
    CS_COMPONENT(CourtManager, SingletonScript<CourtManager>)
public:
    static void Describe(Fields<CourtManager>& f);

    /// A jump shot, machine shot or dunk left the hands.
    static inline Event<Player*, Ball*, ShotType> shootEvent;
    /// A basket counted; points already multiplied by the active powerup.
    static inline Event<Player*, Ball*, int, ShotType> scoreEvent;
    /// A shot missed; points = the shot's worth.
    static inline Event<Player*, Ball*, int, ShotType> missEvent;
    static inline Event<Player*, Ball*> blockEvent;
    /// A player was stunned, with the ball he held or none.
    static inline Event<Player*, Ball*> stunEvent;
    static inline Event<int> changeActiveTeamEvent;
    static inline Event<> gameClockExpiredEvent;

    /// What SpawnDunkSpot places.
    Ref<DunkSpot> dunkSpotPrefab;
    float aroundTheWorldGameTime = 90.0f;
    float shotClockLength = 18.0f;
    AudioCrumb buzzerCrumb;
    AudioCrumb clockTickCrumb;
    /// Played by the game manager when it drops coins.
    AudioCrumb giveCoinsCrumb;

    /// Shooting spots of the court (children of the locations "Hotspots" and "Hotspots (Hard)").
    std::vector<Ref<Transform>> spots;
    std::vector<Ref<Transform>> spotsHard;
    /// Spot positions taken in this round.
    std::vector<Vector3> spotsUsed;

    // Plain access.
    bool GameOn() const { return gameOn; }
    void SetGameOn(bool v) { gameOn = v; }
    int LeftScore() const { return leftScore; }
    void SetLeftScore(int v) { leftScore = v; }
    int RightScore() const { return rightScore; }
    void SetRightScore(int v) { rightScore = v; }
    int ActiveTeam() const { return activeTeam; }
    void SetActiveTeamValue(int v) { activeTeam = v; }
    float ShotClock() const { return shotClock; }
    void SetShotClock(float v) { shotClock = v; }
    float GameClock() const { return gameClock; }
    void SetGameClock(float v) { gameClock = v; }
    bool GameClockActive() const { return gameClockActive; }
    void SetGameClockActive(bool v) { gameClockActive = v; }
    Basket* LeftBasket() const;
    Basket* RightBasket() const;

    // Lifecycle.
    /// Clock off, game off, scores 0, used spots forgotten, routines stopped, baskets found again.
    void Reset();
    /// Prepares the court for a new game of the current game type.
    void NewGame();
    /// Shows or hides the practice game's signs (they come and go with the game's controls).
    void ShowPracticeButtons(bool on);
    /// Game off, routines stopped, bots stop thinking.
    void EndGame();

    // Announcements.
    void Shoot(Player* player, Ball* ball, ShotType shotType);
    void Score(Player* player, Ball* ball, int points, ShotType shotType);
    void Miss(Player* player, Ball* ball, int points, ShotType shotType);
    void Stun(Player* player, Ball* ball);
    void Block(Player* player, Ball* ball);

    // Possession.
    /// A change of team resets the shot clock and raises changeActiveTeamEvent; the same team does nothing.
    void SetActiveTeam(int teamNum);
    int GetActiveTeam() const { return activeTeam; }
    int ScoreForTeam(int team) const { return team == 0 ? leftScore : rightScore; }
    /// The first and the second player of the game's list on that team, or null.
    Player* FirstPlayerForTeam(int teamnum) const;
    Player* SecondPlayerForTeam(int teamnum) const;
    /// The local side's score (online, the client's is the right one) and the other side's.
    int OurScore() const;
    int OpponentScore() const;
    /// The first opponent of p within 5 units who is neither passing nor busy in a one-shot action.
    Player* PushPlayer(const Player* p) const;
    /// The first player of either team within 5 units of the position who is not busy (taunts count).
    Player* PushPlayer(const Vector3& position) const;

    // Possession hand-over after an arcade basket.
    /// While the game clock runs: everyone stops, the scorer lands, then teamnum gets the ball.
    void TauntAndGiveTeamBall(Player* player, int teamnum, bool expiredShotClock, bool showReplay);
    /// The same hand-over at once, without waiting for a scorer.
    void GiveTeamBall(int teamnum, bool expiredShotClock);
    /// The hand-over runs (players are the court's until it releases them).
    bool HandingOver() const;
    /// Arrival of the fetcher at the ball: he faces the centre of the court.
    void playerAtPointWithBallCallback(Player* player);
    /// Arrival of the receiving team's first player at his spot: he faces his own basket's end.
    void playerAtPointCallback(Player* player);
    /// Arrival of a defender at his spot: he faces the end he defends.
    void defendingPlayersCallback(Player* player);

    // Clocks.
    /// Sets the game clock for the current game type.
    void ResetGameClock();
    void ResetShotClock() { shotClock = shotClockLength; }

    // Make window and difficulty.
    /// Whether a release shotTime seconds after pressing goes in, from a placement, for the shooter's abilities.
    bool CalculateWillScore(float shotTime, float perfectShotTime, ShotPlacement placement, float shooting2PtAbility,
                            float shooting3PtAbility) const;
    /// The feedback text of the same release ("Perfect!", "Slightly Late", ...).
    std::string CalculateWillScoreStr(float shotTime, float perfectShotTime, ShotPlacement placement,
                                      float shooting2PtAbility, float shooting3PtAbility) const;
    /// Difficulty of a shot from pos at the basket, by horizontal distance.
    static float ShotDifficulty(const Vector3& pos, Basket* basket);
    /// Half-width in seconds of the window around the perfect release.
    static float MakeWindow(ShotPlacement placement, float shooting2PtAbility, float shooting3PtAbility,
                            float maxShotOffset, float accuracyMin, float accuracyMax);
    /// Whether a release shotTime seconds after pressing goes in, given the window w.
    static bool WillScore(float shotTime, float perfectShotTime, float w);
    /// The feedback text of a release for the window w.
    static const char* WillScoreText(float shotTime, float perfectShotTime, float w);

    // Shooting spots.
    /// A random spot position not taken yet (recorded in Hotspots games).
    Vector3 SpawnSpotPos(bool hard);
    /// Two neighbouring spot positions not taken yet, both recorded.
    std::array<Vector3, 2> SpawnSpotChainPos(bool hard);
    bool ContainsSpot(const Vector3& pos) const;
    void ClearSpotsUsed() { spotsUsed.clear(); }
    /// A dunk spot at a free normal spot position.
    DunkSpot* SpawnDunkSpot();
    /// A coin of value 1 or 5 popped out of the right basket's rim.
    Coin* SpawnCoin();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void FindBaskets();
    void FillSpots();
    void SetClocksForNewGame(GameType type);
    void AdvanceGameClock(float step);
    float WindowFor(ShotPlacement placement, float a2, float a3) const;
    void SendScore(const Player* player, int points, ShotType shotType) const;
    Routine TauntAndGiveTeamBallHelper(Ref<Player> scorer, int teamnum);
    Routine GiveTeamBallHelper(int teamnum);
    void SendToSpots(Player* fetcher, Player* primary, Ball* ball);
    void FollowWithCamera(Player* p, float zoomLength) const;
    /// Stops every routine; a hand-over cut short hands the players and the ball back.
    void StopRoutines();

    bool gameOn = false;
    /// The practice game's copy of the game manager's first practice template.
    Ref<GameObject> practiceCourt;
    Ref<Basket> leftBasket;
    Ref<Basket> rightBasket;
    int leftScore = 0;
    int rightScore = 0;
    int activeTeam = -1;
    float shotClock = 0.0f;
    float gameClock = 0.0f;
    bool gameClockActive = false;
    GameType gameType = GameType::Arcade;
    Subscription courtLoaded_, sceneLoaded_;
};

}  // namespace cs
