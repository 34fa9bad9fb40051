#pragma once
// The decision logic of every computer player. Twenty times a second of game time it sorts out who
// has the ball and how much pressure there is, then chases a loose ball, moves the ball to a spot and
// shoots, passes or dunks, or guards its opposing player and blocks or steals.
#include "platform/core/Event.h"
#include "players/BotAI.h"

namespace cs {

class Ball;
class Player;
class PlayerAgent;

class NormalBotAI : public BotAI {
    CS_COMPONENT(NormalBotAI, BotAI)
public:
    enum class SidesState : int { NoPossession = 0, Offense = 1, Defense = 2 };
    enum class Pressure : int { None = 0, Medium = 1, High = 2 };

    static void Describe(Fields<NormalBotAI>& f);

    /// Situation and pressure of the last decision.
    SidesState sidesState = SidesState::NoPossession;
    Pressure pressureLevel = Pressure::Medium;
    Ref<Bot> bot;
    Ref<Player> player;
    Ref<PlayerAgent> playerAgent;
    /// The opposing player of the same parity: guarded in defence, watched in attack.
    Ref<Player> targetPlayer;
    /// Seconds of idling left; nothing is decided meanwhile.
    float delayTime = 0.0f;
    float timeUntilNextDecision = 0.0f;
    /// How far in front of the attacker the guard spot lies, and the guard spot's x tolerance.
    float defenseDistanceX = 4.0f;
    /// The guard spot's z tolerance.
    float defenseDistanceZ = 4.0f;
    float defenseMaxOffsetZ = 4.0f;
    float blockingMaxDistance = 10.0f;
    /// Reach of a steal attempt.
    float stealingMaxDistance = 5.0f;
    /// Phase of the bot's own animation after which a block may start.
    float blockingTime = 0.6f;
    /// Smoothed prediction of the target player's position.
    Vector3 playerTarPos;

    void OnEnable() override;
    void OnDisable() override;

    void Setup(Bot* b) override;
    void UpdateAI(Bot* b) override;
    void AnimatorIK() override;
    /// Possession changed: teamNum attacks now.
    void ChangeTeamEvent(int teamNum);

    void BeIdle(float time) { delayTime = time; }
    float MultiplierForPressure(Pressure p) const;
    Vector3 BallTargetPos(const Ball* b) const;

    /// One second ahead of p, smoothed; every call advances the smoothing.
    Vector3 PlayerTargetPos(const Player* p);
    /// Where to stand against p: between p and the basket p attacks.
    Vector3 GuardTarget(const Player* p);
    Vector3 RandomBackcourtToFrontPosition() const;

private:
    void BotAIStep();
    void MakeDecision();
    void GetCurrentSideAndPressure(SidesState& side, Pressure& pressure) const;
    Ball* CurrentBall() const;
    void NoPossessionAI(Ball* ball);
    void OffenseAI(Ball* ball);
    void DefenseAI(Ball* ball);
    void GetBall(Ball* ball);
    void GetOpen(Ball* ball);
    void MoveWithBall(Ball* ball);
    void ForceShot(bool willScore);
    void ShotChoice();
    void LastSecondsShot();
    void PressurePass();
    bool TryBlock();
    void TrySteal();
    bool KeepsGuardSpot();
    void arrivedAtTarget(Player* p);
    void SetIdle(int variant);

    Subscription changeTeam_;
};

}  // namespace cs
