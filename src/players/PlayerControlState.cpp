/*
 * Walks a player to a point, an object or a ball and calls back on arrival. SetTarget stores the
 * goal, AtTarget measures the distance on the floor, and MoveToTargets takes one step per call
 * unless the state is Free. SetControlState drops the point and the object, so the state has to be
 * set before such a target.
 */
#include "players/PlayerControlState.h"

#include "platform/content/Register.h"
#include "players/Player.h"
#include "simulation/Ball.h"
#include "simulation/Court.h"

namespace cs {

CS_REGISTER_COMPONENT(PlayerControlState)

namespace {
// Infinity marks a missing point, since the origin is a valid goal.
const Vector3 kUnset{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
Vector3 Floor(Vector3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

void PlayerControlState::Start() { player = GetComponentUpwards<Player>(); }

void PlayerControlState::SetControlState(ControlState s) {
    controlState = s;
    targetObj = nullptr;
    targetPos = kUnset;
}

void PlayerControlState::SetTarget(GameObject* obj, Vector3 point, Callback callback) {
    arrivedAtTargetCallback = std::move(callback);
    if (obj) {
        targetObj = obj;
    } else {
        const Court* c = Court::current();
        // The court is centred on the origin, so half its size bounds each axis: on 100 by 50, the
        // point (60, -30) becomes (50, -25).
        const float hw = c ? c->width * 0.5f : 50.0f, hd = c ? c->depth * 0.5f : 25.0f;
        point.x = Mathf::Clamp(point.x, -hw, hw);
        point.z = Mathf::Clamp(point.z, -hd, hd);
        targetPos = Court::ConstrainToCourt(point, 0.0f);
    }
    forcedToPointSpeedMult = 1.0f;
    if (Player* p = player.get()) p->SetState(Player::State::Idle);
}

void PlayerControlState::SetTarget(Ball* b) {
    ClearTargets();
    targetBall = b;
}

void PlayerControlState::ClearTargets() {
    targetObj = nullptr;
    targetBall = nullptr;
    targetPos = kUnset;
}

bool PlayerControlState::HasTarget() const { return HasPoint() || targetObj || targetBall; }

Vector3 PlayerControlState::TargetFloorPoint() const {
    if (const Ball* b = targetBall.get()) return Floor(b->transform()->position());
    if (HasPoint()) return Floor(targetPos);
    if (const GameObject* o = targetObj.get()) return Floor(o->transform()->position());
    return {};
}

// Having no player or no target counts as arrived. A held ball does too, at whatever distance.
// Otherwise the limit is 0.4, compared squared as 0.16.
bool PlayerControlState::AtTarget() const {
    const Player* p = player.get();
    if (!p) return true;
    if (targetBall && p->HoldingBall() == targetBall.get()) return true;
    if (!HasTarget()) return true;
    const Vector3 here = Floor(Court::ConstrainToCourt(p->transform()->position(), 0.0f));
    return (here - TargetFloorPoint()).sqrMagnitude() < 0.16f;
}

void PlayerControlState::MoveToTargets() {
    Player* p = player.get();
    if (!p || !HasTarget() || p->PlayingOneShot() || controlState == ControlState::Free) return;
    const CharacterController* cc = p->characterController.get();
    if (cc && !cc->isGrounded()) return;
    if (AtTarget()) {
        const bool pointOrBall = HasPoint() || (targetBall && p->HoldingBall() == targetBall.get());
        // An object target is kept, so the player goes on following it after the callback has run.
        if (pointOrBall) ClearTargets();
        // Moved out and cleared before the call, so a callback that sets the next target and
        // callback doesn't have them wiped afterwards, and an arrival is reported once.
        if (Callback cb = std::move(arrivedAtTargetCallback)) {
            arrivedAtTargetCallback = nullptr;
            cb(this);
        }
        return;
    }
    // Arrival is judged at the ball first, but the walk heads for the point, else the object, else the ball.
    Vector3 to;
    if (HasPoint())
        to = targetPos;
    else if (const GameObject* o = targetObj.get())
        to = o->transform()->position();
    else
        to = targetBall->transform()->position();
    const Vector3 d = Floor(to) - Floor(p->transform()->position());
    p->Move(d.normalized());
}

}  // namespace cs
