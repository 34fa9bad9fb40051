#pragma once
// Walks a player over the court's navigation mesh to a point or after a ball, and tells whether the
// game flow has the player (Locked) or touch input and bots do (Free).
#include <functional>

#include "foundation/Script.h"
#include "platform/nav/NavMeshAgent.h"

namespace cs {

class Ball;
class Player;

class PlayerAgent : public Script {
    CS_COMPONENT(PlayerAgent, Script)
public:
    enum class MovementType : int { Locked = 0, Free = 1 };
    using Callback = std::function<void(Player*)>;

    MovementType movementType = MovementType::Free;
    bool hasTarget = false;
    float timeOnTarget = 0.0f;
    Vector3 targetPos;
    Ref<Ball> targetBall;
    Ref<Player> player;
    Ref<NavMeshAgent> agent;
    bool agentMoving = false;
    bool hasPath = false;
    NavMeshPathStatus pathStatus = NavMeshPathStatus::PathComplete;
    Callback arrivedAtTargetCallback;
    /// The player walks by the on-screen controls: a free target is only kept and watched for
    /// arrival, while the game flow's locked walks still move the player.
    bool steeredByHand = false;

    void Awake() override;
    void Update() override;

    bool Locked() const { return movementType == MovementType::Locked; }
    float Speed() const;
    void SetSpeed(float s);
    bool HasTarget() const { return hasTarget; }
    float TimeOnTarget() const { return timeOnTarget; }
    Vector3 TargetPos() const { return targetPos; }
    Ball* TargetBall() const;
    bool Moving() const { return agentMoving; }
    NavMeshAgent* Agent() const { return agent.get(); }
    /// The current target is the hand's to walk to, not the agent's.
    bool HandSteering() const { return hasTarget && handSteering_; }

    void SetTargetPos(Vector3 pos);
    void SetTargetPos(Vector3 pos, Callback callback);
    void SetTargetBall(Ball* b, Callback callback);
    /// One walking step; bots also call it directly.
    void MoveToTarget();
    void ClearTarget();
    float AnimationSpeed() const;

private:
    void BeginTarget(Callback callback);
    void StopAgent();
    bool Arrived() const;
    bool ChasedBallHeld() const;
    void AimAtChasedBall();

    bool handSteering_ = false;
};

}  // namespace cs
