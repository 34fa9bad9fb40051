/*
 * Returns a ball to the BallManager shortly after it first hits the floor or passes the basket's
 * "Ball Trigger 2". Whichever comes first sets its flag and the delay, and blocks the other.
 * Update then counts the delay down, and OnSpawned clears the state for the next use.
 */
#include "simulation/OneShotBall.h"

#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

CS_REGISTER_COMPONENT(OneShotBall)

void OneShotBall::Messages(MessageMap<OneShotBall>& m) { m.On<&OneShotBall::OnSpawned>("OnSpawned"); }

void OneShotBall::Start() {
    ball = GetComponent<Ball>();
    if (ball) ball->SetCanPickUp(false);
}

void OneShotBall::Reset() {
    hasBeenScored = hasHitGround = false;
    timer = 0.0f;
}

void OneShotBall::OnSpawned() {
    Reset();
    // Looks the ball up again rather than using the field, so this does not depend on Start having
    // run.
    if (Ball* b = GetComponent<Ball>()) b->SetCanPickUp(false);
}

void OneShotBall::OnCollisionEnter(const Collision& c) {
    // Later bounces, and a floor hit after a basket, change nothing.
    if (hasHitGround || hasBeenScored || !c.gameObject || c.gameObject->layer() != Ball::kFloorLayer) return;
    hasHitGround = true;
    timeToDeath = 0.4f;
}

void OneShotBall::OnTriggerEnter(Collider* other) {
    if (hasHitGround || hasBeenScored || !other) return;
    GameObject* go = other->gameObject();
    if (go->layer() != Ball::kBasketLayer || go->name() != "Ball Trigger 2") return;
    hasBeenScored = true;
    timeToDeath = 0.4f;
}

void OneShotBall::Update() {
    // The timer stands still until one of the two events, so a ball in flight has no time limit
    // here.
    if (!hasHitGround && !hasBeenScored) return;
    timer += Time::deltaTime;
    if (timer > timeToDeath)
        if (BallManager* pool = OptionalSingleton<BallManager>()) pool->DespawnBall(ball.get());
}

}  // namespace cs
