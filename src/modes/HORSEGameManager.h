#pragma once
// The HORSE mode: two players take rounds at the hotspot rack, and a round lasts until its shooter
// misses. Only dunks, alley-oops and machine shots count as made: a jump shot must pass a hotspot,
// and the mode places none. On one device a miss ends the game; online it ends the round, and the
// device whose player shoots next starts the next one, until the first round above 6 has been played.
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

class HORSEGameManager : public SingletonScript<HORSEGameManager>, public TurnRounds {
    CS_COMPONENT(HORSEGameManager, SingletonScript<HORSEGameManager>)
public:
    static void Describe(Fields<HORSEGameManager>& f);

    /// Raised with 0 each time a shot of the main player counts as missed.
    static inline Event<int> challengeShotMissedEvent;

    // Content.
    Ref<Hotspot> hotspotPrefab;
    /// Played at the start of every round but the first.
    AudioCrumb newRoundCrumb;
    float gameTypeMP = 30.0f;
    float gameTime = 30.0f;

    // The mode places no hotspots or cones: the shared lists stay empty.
    /// The guidance was seen (saved as "FinishedTutorialHorse").
    bool FinishedTutorial() const { return finishedTutorial; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// A new game: the court cleared, the clock set, and in a HORSE game the wait for play.
    void NewGame(GameType type);
    /// Starts a round: the rack filled, the camera on the shooter. Refused while a round runs.
    void StartRound();
    /// Ends the running round; nothing without one.
    void EndRound();
    /// Reports the score of a HORSE game, then stops every routine and clears the court.
    void EndGame();
    /// Stops every routine of the mode and clears its court.
    void Reset();
    void ClearCourt();
    void RemoveHotspot(Hotspot* spot);
    int BallsPerRound() const;
    int HotspotsPerRound() const;
    int ObstaclesPerRound() const;
    /// The shooter missed: online the round ends, on one device the game.
    void MissedShot();
    /// Starts the three-text guidance and returns it.
    RoutineHandle RunTutorial();

    // The peer's hand-over messages, in a HORSE game only; others are dropped with one log line.
    /// START_ROUND: the peer's player has begun the next round (the positions are not used).
    void StartRound(const StartRoundPacket& message);
    /// END_ROUND: the peer's player missed.
    void EndRound(const EndRoundPacket& message);

    // Court notifications.
    void scoreEvent(Player* player, Ball* ball, int points, ShotType shotType);
    void missEvent(Player* player, Ball* ball, int points, ShotType shotType);
    void stunEvent(Player* player, Ball* ball);
    void gameClockExpiredEvent();

private:
    Routine EndRoundHelper();
    Routine TutorialHelper();
    void ShotMissed();

    bool finishedTutorial = false;
};

}  // namespace cs
