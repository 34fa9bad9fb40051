#pragma once
// The Hotspots mode: an open-ended run of rounds, each on its own clock. A round drops cones, shows
// hotspots one after another and fills the hotspot rack with a ball count that falls as the rounds
// go up; it is won when no hotspot is left. A full dunk meter swaps the round for a one-ball dunk
// round. The game ends on running out of balls, on the round clock or on a missed dunk.
#include <vector>

#include "foundation/SingletonScript.h"
#include "modes/GameType.h"
#include "modes/TurnRounds.h"
#include "online/OnlineMessages.h"
#include "platform/core/Event.h"
#include "presentation/AudioCrumb.h"
#include "simulation/ShotType.h"

namespace cs {

class Ball;
class Coin;

class HotspotsGameManager : public SingletonScript<HotspotsGameManager>, public TurnRounds {
    CS_COMPONENT(HotspotsGameManager, SingletonScript<HotspotsGameManager>)
public:
    static void Describe(Fields<HotspotsGameManager>& f);

    // Content.
    /// The first entry is the template of every round hotspot.
    std::vector<Ref<Hotspot>> hotspotPrefabs;
    /// What SpawnPowerupHelper places.
    Ref<Hotspot> powerupHotspot;
    /// What the court manager pops out of the rim.
    Ref<Coin> coinPrefab;
    /// Cone templates: the first up to round 10, a random one from round 11 on.
    std::vector<Ref<GameObject>> obstaclePrefabs;
    /// Played at the start of every round but the first.
    AudioCrumb newRoundCrumb;
    /// Round length of an online Hotspots game, seconds.
    float hotspotsMPGameTime = 30.0f;
    /// Round length of a single-player Hotspots game, seconds.
    float hotspotsGameTime = 30.0f;

    int BallsLeft() const { return ballsLeft; }
    bool DunkRound() const { return dunkRound; }
    bool FinishedHotspotsTutorial() const { return finishedHotspotsTutorial; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// A new game of one of the mode's types: the court is cleared, the clock set and the game waits for play.
    void NewGame(GameType type);
    /// Starts a normal round (false) or a dunk round (true); refused while a round runs.
    void StartRound(bool dunking);
    /// Ends the running round; nothing without one.
    void EndRound();
    /// The game ended: reports the score (unless quit), then stops every routine and clears the court.
    void EndGame(EndGameType endType);
    /// Stops every routine of the mode and clears its court.
    void Reset();
    /// Removes the round's hotspots and cones and forgets the used floor positions.
    void ClearCourt();
    /// Takes a scored or dying hotspot off the live list, in this mode's games only.
    void RemoveHotspot(Hotspot* spot);

    // The peer's round messages, dropped with one log line when they do not fit.
    /// START_ROUND: the peer's positions replace the lists, then a normal round starts here.
    void StartRound(const StartRoundPacket& message);
    /// END_ROUND: ends the round here, in a hotspots game.
    void EndRound(const EndRoundPacket& message);

    int BallsPerRound() const;
    int ObstaclesPerRound() const;
    int HotspotsPerRound() const;
    /// Chooses the round's cone positions.
    void GenereateObstacles();
    /// Chooses the round's hotspot positions.
    void GenerateHotspots();

    /// Starts the first-game guidance "TutorialHelper" and returns it.
    RoutineHandle TutorialHelper();
    RoutineHandle RunTutorial() { return TutorialHelper(); }
    /// One ball fewer in this round.
    void BallUsed() { --ballsLeft; }

    // Court notifications.
    void scoreEvent(Player* player, Ball* ball, int points, ShotType shotType);
    void missEvent(Player* player, Ball* ball, int points, ShotType shotType);
    void stunEvent(Player* player, Ball* ball);
    void gameClockExpiredEvent();
    void dunkPowerFullEvent(Player* player);

private:
    Routine RoundHelper();
    Routine DunkRoundHelper();
    Routine SpawnObjectsHelper();
    Routine SpawnObstaclesHelper();
    Routine SpawnHotspotsHelper();
    Routine SpawnPowerupHelper();
    Routine EndRoundHelper();
    Routine TutorialHelperRoutine();
    /// A draw of the hard flag for one position, by round number.
    bool DrawHard() const;
    void EndGameOutOfBalls();
    void StopSpawning();

    int ballsLeft = 0;
    bool dunkRound = false;
    bool finishedHotspotsTutorial = false;
};

}  // namespace cs
