// Shots decided at release, their arc, the score trigger and the outcomes.
#include <cmath>

#include "foundation/Mathfx.h"
#include "foundation/Utilityx.h"
#include "modes/GameState.h"
#include "modes/MultiplayerGameManager.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "players/Player.h"
#include "players/PlayerManager.h"
#include "presentation/AudioManager.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/Basket.h"
#include "simulation/Court.h"
#include "simulation/CourtManager.h"
#include "simulation/OptionalSingleton.h"
#include "simulation/ShootoutBall.h"

namespace cs {

namespace {
/// One of the player manager's shared sounds, or none without a player manager.
std::shared_ptr<AudioClip> ShotPlayerClip(std::shared_ptr<AudioClip> PlayerManager::*clip) {
    PlayerManager* players = OptionalSingleton<PlayerManager>();
    return players ? players->*clip : nullptr;
}
void IgnoreRim(Ball* ball, Basket* basket, bool ignore) {
    if (BallManager* pool = OptionalSingleton<BallManager>()) pool->IgnoreBasketCollisions(ball, basket, ignore);
}
void ShotIgnorePlayers(Ball* ball, bool ignore) {
    if (PlayerManager* players = OptionalSingleton<PlayerManager>()) players->IgnoreBallCollisions(ball, ignore);
}
}  // namespace

// Needs a held ball with an owner. Whether it goes in is already decided by the caller;
// ShootHelper only picks an aim and a flight to match.
void Ball::Shoot(bool willScore, float /*percentOff*/) {
    Player* o = owner.get();
    if (state != State::Holding || !o) return;
    state = State::Shooting;
    if (CourtManager* court = OptionalSingleton<CourtManager>()) court->Shoot(o, this, cs::ShotType::Jump);
    shotType = cs::ShotType::Jump;
    StartRoutine(ShootHelper(o->TargetBasket(), willScore));
}

// The machine's version works from any state and without an owner, so the court manager is told of
// no shooter.
void Ball::Shoot(Basket* targetBasket, bool willScore, float /*percentOff*/) {
    state = State::Shooting;
    if (CourtManager* court = OptionalSingleton<CourtManager>()) court->Shoot(nullptr, this, cs::ShotType::Machine);
    shotType = cs::ShotType::Machine;
    StartRoutine(ShootHelper(targetBasket, willScore));
}

// Notes what a shot from the owner's present spot is worth. ShootHelper compares this with the
// worth at release, so it has to be called earlier to matter.
void Ball::GetShotWorth() { shotWorth = owner ? Court::CalculateShotWorth(owner.get()) : 0; }

Vector3 Ball::ArcVelocity(const Vector3& p0, const Vector3& t, float r) {
    const float dy = t.y - p0.y;
    Vector3 flat{t.x - p0.x, 0.0f, t.z - p0.z};
    const float dh = flat.magnitude();
    const float slope = std::atan2(dy, dh);
    // The angle, in radians, goes from straight up at r = 0 to the direct line at r = 1: a slope
    // of 0.3 with r = 0.5 gives about 0.94, or 54 degrees. At 0 the cosine below vanishes, so
    // shootAngleRange must stay above it.
    const float angle = Mathf::LerpUnclamped(Mathf::PI / 2, slope, r);
    // Must match the gravity FixedUpdate applies while the state is Shooting.
    const float g = std::fabs(Physics::gravity().y) * shootGravityMultiplier;
    const float d = (t - p0).magnitude();
    // For a level target 10 away at 45 degrees with g = 10, the time is about 1.41 and the speed
    // 10.
    const float time = std::sqrt(2.0f * (d * std::tan(angle) - dy) / g);
    const float speed = d / (time * std::cos(angle));
    // A target straight above or below has no sideways direction, so x is used instead of dividing
    // by zero.
    const Vector3 dir = dh > 1e-6f ? flat / dh : Vector3{1, 0, 0};
    // The sign is turned so that a positive angle lifts the direction upwards.
    const Vector3 axis = Vector3::Cross(Vector3::up(), dir) * -1.0f;
    return Quaternion::AngleAxis(angle * Mathf::Rad2Deg, axis) * dir * speed;
}

// Launches the ball, waits out its rise and then watches for it to fall past the rim. A made shot
// is not settled here but in OnTriggerEnter.
Routine Ball::ShootHelper(Ref<Basket> basket, bool willScore) {
    Basket* b = basket.get();
    if (!b) co_return;
    const Vector3 p0 = transform()->position();
    if (Rigidbody* body = rb.get()) {
        body->SetKinematic(false);
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity({0, 0, Random::Range(1.0f, 4.0f)});
        body->SetDetectCollisions(true);
    }
    Vector3 aim;
    if (!willScore) {
        // A decided miss aims 0.9 to 1.05 beside the rim centre along x: a draw of -1 with a court
        // side of 1 gives a point 1 unit towards negative x. Rim collisions are switched on so
        // that the ball can strike it.
        aim = b->RimCenterPosition() + Vector3{1, 0, 0} * (Random::Range(-1.05f, -0.9f) * b->CourtSide());
        willHitBackboard = false;
        IgnoreRim(this, b, false);
    } else {
        // The draw is 0 or 1, so half of the makes go off the backboard. Score reads the flag
        // again to choose its sound.
        willHitBackboard = Random::Range(0, 2) == 1;
        aim = willHitBackboard ? b->BackboardCenterPosition() : b->RimCenterPosition();
        // A make after a blocked decided miss must not hit the rim that miss switched on.
        IgnoreRim(this, b, true);
    }
    if (Rigidbody* body = rb.get()) body->SetVelocity(ArcVelocity(p0, aim, shootAngleRange.random()));
    const int worth = owner ? Court::CalculateShotWorth(owner.get()) : 0;
    // Keeps the better of the two: 3 noted by GetShotWorth and 2 at release stays 3.
    shotWorth = std::max(shotWorth, worth);
    shotBasket = basket;
    shotWillScore = willScore;

    // The rise has to be over before the height is tested, because a ball released below the rim
    // would otherwise count as a miss at once.
    co_await WaitForSeconds(0.1f);
    while (rb && rb->velocity().y > 0.0f) co_await NextFrame();
    // A score, block or steal that changes the state ends the watch without a miss.
    while (state == State::Shooting) {
        // Below the rim with nothing in the trigger: a miss. A machine shot has no owner but still ends here.
        if (basket && rb && rb->position().y < basket->RimCenterPosition().y - 0.5f) {
            Miss(basket.get(), cs::ShotType::Jump);
            co_return;
        }
        co_await NextFrame();
    }
}

void Ball::OnTriggerEnter(Collider* other) {
    GameObject* go = other ? other->gameObject() : nullptr;
    if (!go) return;
    if (go->layer() == kBasketLayer) {
        Player* o = owner.get();
        // A dunk is left out because its result does not come from this trigger.
        if (state != State::Shooting || (o && o->IsDunking())) return;
        Basket* basket = Utilityx::GetComponentUpwardsFrom<Basket>(other);
        if (!basket) return;
        if (shotWillScore) {
            Score(basket, shotWorth, cs::ShotType::Jump);
        } else {
            basket->Sway(8.0f);
            Miss(basket, cs::ShotType::Jump);
            // Slows the ball after the miss has been reported, so it drops near the basket.
            if (Rigidbody* body = rb.get()) body->SetVelocity(body->velocity() * 0.5f);
        }
    } else if (go->layer() == kPlayerLayer) {
        if (Player* p = go->GetComponent<Player>()) p->CollideWithBall(this);
    }
}

void Ball::Score(Basket* basket, int points, cs::ShotType type) {
    BallManager* pool = OptionalSingleton<BallManager>();
    if (pool) {
        const auto& clips = willHitBackboard ? pool->backboardScoreClips : pool->netScoreClips;
        if (!clips.empty())
            if (AudioManager* audio = OptionalSingleton<AudioManager>())
                audio->PlayClip(clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))], 1.0f,
                                Random::Range(0.8f, 1.1f));
    }
    ShootoutBall* sb = shootoutBall.get();
    if (sb) sb->Score();
    GameState* game = GameState::i();
    if (game->GameActive && sb && sb->enabled()) {
        if (type == cs::ShotType::Dunk)
            points = sb->DunkPointWorth();
        else if (type == cs::ShotType::Jump)
            points = sb->PointWorth();
        // The shootout ball's own worth has replaced the points passed in; for an owner other than
        // the main player it drops to 0. The basket is still reported below, with no points.
        if (owner.get() != game->MainPlayer().get()) points = 0;
    }
    Player* o = owner.get();
    // Online, a basket counts only on its owner's device, which sends it, and only while the game is on:
    // a peer's ball just shows its flight here, and the peer takes no basket once its match has ended.
    if (MultiplayerGameManager::IsMultiplayerGame() && (!game->GameActive || (o && o->MirroredFromPeer())))
        points = 0;
    // After the end of a game the owner is no longer told, but the court manager still is.
    if (o && game->CurrentState != GameState::State::EndGame) o->Score(this, points, type);
    if (CourtManager* court = OptionalSingleton<CourtManager>()) court->Score(o, this, points, type);
    // Puts every scored ball at the same spot, wherever it touched the trigger.
    if (basket && basket->scoreCollider) transform()->SetPosition(basket->scoreCollider->transform()->position());
    if (Rigidbody* body = rb.get()) {
        body->SetKinematic(false);
        const Vector3 v = body->velocity();
        // Takes nearly all speed away so the ball falls through the net: (12, -9, -30) becomes (0,
        // 0, -2), since x may not be positive and z stays within 2.
        body->SetVelocity({Mathf::Clamp(v.x * 0.1f, -2.0f, 0.0f), 0.0f, Mathf::Clamp(v.z * 0.1f, -2.0f, 2.0f)});
        body->SetAngularVelocity({Random::Range(-8.0f, 8.0f), 0.0f, Random::Range(-8.0f, 8.0f)});
        if (game->GameActive && game->GameType == GameType::Arcade) body->SetVelocity(Vector3::zero());
    }
    UnBlaze(0.5f);
    Free();
}

void Ball::Miss(Basket* basket, cs::ShotType type) {
    if (ShootoutBall* sb = shootoutBall.get()) sb->Miss();
    Player* o = owner.get();
    if (o) o->Miss(this, shotWorth, type);
    if (CourtManager* court = OptionalSingleton<CourtManager>()) court->Miss(o, this, shotWorth, type);
    StartRoutine(MissHelper(basket));
    UnBlaze(1.0f);
    Free();
}

// The ball has 0.2 s to bounce off the rim with players unable to touch it. Then the two swap: the
// rim is ignored and players collide again.
Routine Ball::MissHelper(Ref<Basket> basket) {
    ShotIgnorePlayers(this, true);
    co_await WaitForSeconds(0.2f);
    IgnoreRim(this, basket.get(), true);
    ShotIgnorePlayers(this, false);
}

void Ball::Dunk() {
    Blaze();
    // Keeps the ball in the dunker's hand from bumping into things; ShootHelper turns detection on
    // again for a shot.
    if (Rigidbody* body = rb.get()) body->SetDetectCollisions(false);
    if (CourtManager* court = OptionalSingleton<CourtManager>()) court->Shoot(owner.get(), this, cs::ShotType::Dunk);
}

void Ball::DunkMiss(Basket* basket, float /*direction*/) {
    Miss(basket, cs::ShotType::Dunk);
    StartRoutine(DunkMissHelper(basket));
}

Routine Ball::DunkMissHelper(Ref<Basket> basket) {
    Basket* b = basket.get();
    // Ignores the rim at once instead of after MissHelper's 0.2 s, as the ball is thrown up right
    // here. LateUpdate cuts that upward speed to 15 once the ball is Free.
    IgnoreRim(this, b, true);
    if (Rigidbody* body = rb.get())
        body->SetVelocity({(b ? b->CourtSide() : 1.0f) * -4.0f, Random::Range(100.0f, 200.0f), Random::Range(-15.0f, 15.0f)});
    co_return;
}

// The two vertical parts are added: Stolen passes 8 and 0 for a rise of 8, while Block's 8 and -8
// cancel out and send the ball only sideways. Both callers free the ball first.
void Ball::KnockLoose(float up, float down, const std::shared_ptr<AudioClip>& clip) {
    if (Rigidbody* body = rb.get())
        body->SetVelocity(Vector3::up() * up + Vector3{Mathfx::RandomSign(3, 7), down, Mathfx::RandomSign(3, 7)});
    if (clip)
        if (AudioManager* audio = OptionalSingleton<AudioManager>())
            audio->PlayClipAtPosition(clip, transform()->position(), 1.0f, Random::Range(0.8f, 1.1f));
    Blaze();
    RestartGrabDelay();
}

void Ball::Stolen() {
    Free();
    Vector3 p = transform()->position();
    transform()->SetPosition({p.x, 4.0f, p.z});
    BallManager* pool = OptionalSingleton<BallManager>();
    KnockLoose(8.0f, 0.0f, pool ? pool->changeHandsClip : nullptr);
}

void Ball::Block() {
    Free();
    KnockLoose(8.0f, -8.0f, ShotPlayerClip(&PlayerManager::loseBallClip));
}

void Ball::RestartGrabDelay() {
    // A second knock gets its full 0.8 s: with knocks at 0 and 0.5 s, players collide with the
    // ball again at 1.3 s, not 0.8 s.
    StopRoutine("DelayPlayersGrabbingBall");
    StartRoutine("DelayPlayersGrabbingBall", DelayPlayersGrabbingBall());
}

Routine Ball::DelayPlayersGrabbingBall() {
    co_await WaitForSeconds(0.8f);
    ShotIgnorePlayers(this, false);
}

// The target must be higher than the start: t is 0 for a level one, which divides by zero, and a
// lower one has no real root. With half the way at (3, 5, 0) and g = 10, t is 1 and the result
// (210, 700, 0).
Vector3 Ball::ShootForce(const Vector3& start, const Vector3& target) {
    const Vector3 half = (target - start) / 2.0f;
    const float g = std::fabs(Physics::gravity().y) * shootGravityMultiplier;
    const float t = std::sqrt(2.0f * half.y / g);
    return (Vector3{half.x, 0.0f, half.z} / t + Vector3::up() * g * t) * 70.0f;
}

}  // namespace cs
