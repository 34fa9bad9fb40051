/*
 * Walks a player to a point on the floor or after a ball, using a NavMeshAgent or, when steered by
 * hand, only keeping track of the target. A target setter stores the goal and BeginTarget() starts
 * the agent; Update() then runs MoveToTarget() until Arrived() is true, which stops the agent and
 * calls the callback once. During a one-shot action of the player the walk pauses and later
 * resumes toward the same goal. The flags hasTarget and agentMoving are separate for that reason:
 * the first says a goal exists, the second that the walk is under way.
 */
#include "players/PlayerAgent.h"

#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "players/Player.h"
#include "simulation/Ball.h"

namespace cs {

CS_REGISTER_COMPONENT(PlayerAgent)

void PlayerAgent::Awake() {
    player = GetComponent<Player>();
    NavMeshAgent* a = GetComponent<NavMeshAgent>();
    if (!a) a = AddComponent<NavMeshAgent>();
    agent = a;
    a->SetHeight(7.0f);
    a->SetRadius(1.25f);
    a->stoppingDistance = 0.02f;
    a->SetSpeed(player ? player->BaseSpeed() : 23.0f);
    a->SetAcceleration(210.0f);
    a->angularSpeed = 800.0f;
    a->SetObstacleAvoidanceType(ObstacleAvoidanceType::LowQualityObstacleAvoidance);
    // The agent starts idle with its speeds at zero, so the speed set above takes effect only when
    // BeginTarget() sets it again.
    ClearTarget();
}

float PlayerAgent::Speed() const { return agent ? agent->speed() : 0.0f; }

void PlayerAgent::SetSpeed(float s) {
    if (NavMeshAgent* a = agent.get()) a->SetSpeed(s);
}

// Besides stopping, the agent gives up control of position and rotation, so jumps and dunks can
// move the transform without being pulled back.
void PlayerAgent::StopAgent() {
    if (NavMeshAgent* a = agent.get()) {
        a->SetStopped(true);
        a->updatePosition = false;
        a->updateRotation = false;
    }
}

void PlayerAgent::ClearTarget() {
    StopAgent();
    hasTarget = false;
    agentMoving = false;
    if (NavMeshAgent* a = agent.get()) {
        a->SetSpeed(0.0f);
        a->angularSpeed = 0.0f;
    }
}

void PlayerAgent::BeginTarget(Callback callback) {
    NavMeshAgent* a = agent.get();
    const bool byHand = steeredByHand && !Locked();
    // The agent may have been left behind while it did not control the transform, so it is warped
    // to the player before it takes over. A walk already under way in the same steering mode is
    // not warped, which keeps it smooth when the goal changes.
    if (a && (!agentMoving || byHand != handSteering_)) {
        a->Warp(transform()->position());
        a->updatePosition = !byHand;
        a->updateRotation = !byHand;
        if (byHand) a->SetStopped(true);
    }
    handSteering_ = byHand;
    if (a) {
        a->SetSpeed(player ? player->BaseSpeed() : a->speed());
        a->angularSpeed = 800.0f;
    }
    hasTarget = true;
    timeOnTarget = 0.0f;
    arrivedAtTargetCallback = std::move(callback);
    agentMoving = true;
    if (a && !byHand) {
        a->SetStopped(false);
        a->SetDestination(targetPos);
    }
}

void PlayerAgent::SetTargetPos(Vector3 pos) { SetTargetPos(pos, nullptr); }

void PlayerAgent::SetTargetPos(Vector3 pos, Callback callback) {
    // Goals lie on the floor at height 0. Clearing the ball matters too, or AimAtChasedBall()
    // would overwrite this point on the next update.
    targetPos = {pos.x, 0.0f, pos.z};
    targetBall = nullptr;
    BeginTarget(std::move(callback));
}

void PlayerAgent::Update() {
    if (!hasTarget) return;
    Player* p = player.get();
    if (p && p->PlayingOneShot()) {
        // Stands until the action ends, then walks on to the same target.
        if (agentMoving) {
            agentMoving = false;
            if (NavMeshAgent* a = agent.get()) a->SetStopped(true);
        }
        return;
    }
    MoveToTarget();
}

bool PlayerAgent::Arrived() const {
    // Holding the chased ball ends the chase at any distance. Otherwise the player must be within
    // 1 unit, and his height counts: 0.6 off on both x and z gives 0.72 and has arrived.
    if (ChasedBallHeld()) return true;
    Vector3 d = transform()->position() - targetPos;
    return d.sqrMagnitude() < 1.0f;
}

void PlayerAgent::MoveToTarget() {
    if (!hasTarget) return;
    // With hand steering the pointer stays null, which skips every agent call below while the time
    // on target and the arrival test still run.
    NavMeshAgent* a = handSteering_ ? nullptr : agent.get();
    if (!agentMoving) {
        if (a) a->SetStopped(false);
        agentMoving = true;
    }
    const NavMeshPathStatus lastStatus = pathStatus;
    if (a) {
        hasPath = a->hasPath();
        pathStatus = a->pathStatus();
    }
    AimAtChasedBall();
    // A chased ball is re-aimed each time the agent reaches its previous destination.
    if (a && !a->hasPath() && lastStatus == NavMeshPathStatus::PathComplete && !a->pathPending())
        a->SetDestination(targetPos);
    Player* p = player.get();
    if (p && !handSteering_) {
        p->didMove = true;
        if (p->animator) p->animator->SetFloat("Speed", AnimationSpeed());
    }
    timeOnTarget += Time::deltaTime;

    if (!Arrived()) return;
    StopAgent();
    hasTarget = false;
    agentMoving = false;
    if (p && p->animator && !handSteering_) p->animator->SetFloat("Speed", 0.0f);
    // The callback is moved out and the state is already cleared before it runs, so it cannot fire
    // twice for one arrival.
    Callback cb = std::move(arrivedAtTargetCallback);
    arrivedAtTargetCallback = nullptr;
    if (cb) cb(p);
    // A callback set from within the callback is forgotten as well.
    arrivedAtTargetCallback = nullptr;
}

float PlayerAgent::AnimationSpeed() const {
    const NavMeshAgent* a = agent.get();
    const Player* p = player.get();
    if (!a || !p || p->BaseSpeed() == 0.0f) return 0.0f;
    // A velocity of 11.5 at a base speed of 23 gives 0.5; the zero check above keeps this division
    // valid.
    return a->velocity().magnitude() / p->BaseSpeed();
}

Ball* PlayerAgent::TargetBall() const { return targetBall.get(); }

void PlayerAgent::SetTargetBall(Ball* b, Callback callback) {
    targetBall = b;
    BeginTarget(std::move(callback));
}

bool PlayerAgent::ChasedBallHeld() const {
    const Ball* chased = targetBall.get();
    const Player* p = player.get();
    // Only the very ball being chased counts; holding a different one does not end the chase.
    return chased && p && p->HoldingBall() == chased;
}

// With no ball to chase, targetPos is left as it is, so a fixed goal passes through unchanged.
void PlayerAgent::AimAtChasedBall() {
    if (const Ball* chased = targetBall.get()) {
        const Vector3 bp = chased->transform()->position();
        targetPos = {bp.x, 0.0f, bp.z};
    }
}

}  // namespace cs
