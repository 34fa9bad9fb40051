// The ball's physics upkeep (own gravity, speed limits, bounces, shadow), passes and the jump ball.
#include <cmath>
#include <span>

#include "foundation/Utilityx.h"
#include "foundation/Vector3x.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderModule.h"
#include "players/Player.h"
#include "players/PlayerManager.h"
#include "presentation/AudioManager.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/Basket.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

namespace {
/// One of the player manager's shared sounds, or none without a player manager.
std::shared_ptr<AudioClip> MotionPlayerClip(std::shared_ptr<AudioClip> PlayerManager::*clip) {
    PlayerManager* players = OptionalSingleton<PlayerManager>();
    return players ? players->*clip : nullptr;
}
// PassStep plays from this when there is no player manager; PlayRandom leaves an empty list before
// it draws an index.
const std::vector<std::shared_ptr<AudioClip>> kNoClips;
void PlayRandom(const std::vector<std::shared_ptr<AudioClip>>& clips, const Vector3& at, float volume, float pitchMin,
                float pitchMax) {
    AudioManager* audio = OptionalSingleton<AudioManager>();
    if (clips.empty() || !audio) return;
    audio->PlayClipAtPosition(clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))], at, volume,
                              Random::Range(pitchMin, pitchMax));
}
void PlayOne(const std::shared_ptr<AudioClip>& clip, const Vector3& at) {
    AudioManager* audio = OptionalSingleton<AudioManager>();
    if (clip && audio) audio->PlayClipAtPosition(clip, at, 1.0f, Random::Range(0.9f, 1.0f));
}
void MotionIgnorePlayers(Ball* ball, bool ignore) {
    if (PlayerManager* players = OptionalSingleton<PlayerManager>()) players->IgnoreBallCollisions(ball, ignore);
}
}  // namespace

void Ball::Update() { secondsSinceLastBounce += Time::deltaTime; }

// Gravity is added by hand as a force scaled by mass, so the fall does not depend on the ball's
// weight. While Shooting it is multiplied by shootGravityMultiplier, the factor ArcVelocity also
// puts into its arc; change one without the other and shots no longer follow the planned flight.
void Ball::FixedUpdate() {
    Rigidbody* body = rb.get();
    if (!body) return;
    Vector3 force = Physics::gravity() * body->mass();
    if (state == State::Shooting) force = force * shootGravityMultiplier;
    body->AddForce(force);
}

// The state is read again after HoldingStep or PassStep, so a ball that one of them turns Free
// gets its ground check and speed limit in the same frame.
void Ball::LateUpdate() {
    if (state == State::Holding && owner)
        HoldingStep();
    else if (state == State::Passing)
        PassStep();
    if (state == State::Free || state == State::Dying) {
        RecoverBelowGround();
        Rigidbody* body = rb.get();
        if (state == State::Free && body && !body->isKinematic()) {
            const Vector3 v = body->velocity();
            // Each axis is limited on its own: (20, -30, 3) becomes (15, -15, 3), and a diagonal
            // may still be faster than 15 overall. Balls in other states are not limited here.
            body->SetVelocity({Mathf::Clamp(v.x, -15.0f, 15.0f), Mathf::Clamp(v.y, -15.0f, 15.0f),
                               Mathf::Clamp(v.z, -15.0f, 15.0f)});
        }
    }
    UpdateShadow();
}

// Acts only when the ball is more than 0.1 under height zero, then lifts it to 2 at the same x and
// z.
void Ball::RecoverBelowGround() {
    const Vector3 p = transform()->position();
    if (p.y >= -0.1f) return;
    Log::Warning("Error, ball is below the ground");
    transform()->SetPosition({p.x, 2.0f, p.z});
    if (state == State::Dying) {
        // Put back on the floor, but a dying ball stays on its way into the pool.
        if (Rigidbody* body = rb.get()) body->SetVelocity(Vector3::zero());
        return;
    }
    ThrowUp(20.0f);
    Free();
}

void Ball::ThrowUp(float speed) {
    if (Rigidbody* body = rb.get()) body->SetVelocity(Vector3::up() * speed);
}

// Needs at least one hit: the result is 0 even for a count of 0. The cast gives its hits in no
// promised order, hence the search; on equal distances the earlier index wins.
int Ball::GetClosestRaycastHit(const RaycastHit* hits, int count) {
    int best = 0;
    for (int i = 1; i < count; ++i)
        if (hits[i].distance < hits[best].distance) best = i;
    return best;
}

void Ball::UpdateShadow() {
    GameObject* shadow = shadowTransform.get();
    if (!shadow || !RenderModule::Get().watched) return;  // only shows: nobody sees an unwatched world
    const Vector3 p = transform()->position();
    const int hits = Physics::RaycastNonAlloc(Ray{p, Vector3::down()}, std::span<RaycastHit>(raycastHits), 100.0f,
                                              1 << kFloorLayer, QueryTriggerInteraction::Ignore);
    // With no floor within 100 units below, the shadow keeps its last place, size and colour.
    if (hits <= 0) return;
    raycastHits[0] = raycastHits[static_cast<size_t>(GetClosestRaycastHit(raycastHits.data(), hits))];
    const RaycastHit& hit = raycastHits[0];
    // The blend follows world height, not the distance to the hit: at height 6 it is 0.5, which
    // gives a colour halfway from darkShadow to lightShadow and a size between 0.12 and 0.22.
    const float t = Mathf::InverseLerp(0.0f, 12.0f, p.y);
    Transform* s = shadow->transform();
    s->SetLocalScale(Vector3x::Berp(Vector3::one() * 0.12f, Vector3::one() * 0.22f, t));
    // The small lift keeps the shadow from lying in the same plane as the floor.
    s->SetPosition(hit.point + Vector3::up() * 0.1f);
    // This replaces last frame's rotation, so the quarter turn that follows does not add up from
    // frame to frame.
    s->SetRotation(Quaternion::LookRotation(hit.normal));
    s->Rotate(Vector3{90.0f, 0.0f, 0.0f});
    if (Renderer* r = shadowRenderer.get()) r->material()->SetColor(Color::Lerp(darkShadow, lightShadow, t));
}

void Ball::OnCollisionEnter(const Collision& c) {
    GameObject* other = c.gameObject;
    if (!other) return;
    const int layer = other->layer();
    if (layer != kBasketLayer && layer != kFloorLayer) return;
    // Contacts within 0.05 s of the last handled one are dropped, so touching several colliders at
    // once counts as one bounce. A dropped contact does not restart the timer.
    if (secondsSinceLastBounce < 0.05f) return;
    const float impact = c.relativeVelocity.magnitude();
    Rigidbody* body = rb.get();
    if (layer == kFloorLayer && body && !body->isKinematic()) {
        // A loose ball never stops bouncing.
        const Vector3 v = body->velocity();
        // Whatever speed the contact left, the ball goes up at 5 to 15: -3 becomes 5 and 22
        // becomes 15. Sideways speed is kept, but the spin is replaced.
        body->SetVelocity({v.x, Mathf::Clamp(v.y, 5.0f, 15.0f), v.z});
        body->SetAngularVelocity({0.0f, 0.0f, Random::Range(-2.0f, 2.0f)});
    }
    // A softer hit makes no sound and no sway, yet it has still had its floor bounce and still
    // restarts the timer below.
    if (impact > collisionSoundRamp.min) {
        const std::vector<std::shared_ptr<AudioClip>>* clips = &bounceClips;
        const std::string& name = other->name();
        bool sound = true;
        if (layer == kBasketLayer && name.find("Backboard") != std::string::npos) {
            if (Basket* basket = Utilityx::GetComponentUpwardsFrom<Basket>(c.collider)) basket->Sway(impact * -0.5f);
            sound = false;
        } else if (layer == kBasketLayer && name.find("Rim Colliders") != std::string::npos) {
            // Without a pool a rim hit falls back to the ball's own bounce sounds.
            BallManager* pool = OptionalSingleton<BallManager>();
            if (pool) clips = &pool->rimClips;
        }
        if (sound) {
            // Only the top fifth of the ramp is heard as a change: an impact halfway up plays at
            // 0.8, one at nine tenths at 0.9.
            const float volume = Mathf::Clamp(collisionSoundRamp.InverseLerp(impact), 0.8f, 1.0f);
            PlayRandom(*clips, transform()->position(), volume, 0.9f, 1.0f);
        }
    }
    secondsSinceLastBounce = 0.0f;
}

// ------------------------------------------------------------------ passes

bool Ball::CanPass() const {
    Player* o = owner.get();
    return o && !o->IsShooting() && state == State::Holding && o->Teammate();
}

// Only sets up the flight; LateUpdate then runs PassStep each frame while the state is Passing.
// CanPass has already checked the owner and the teammate, so neither is tested again here.
void Ball::Pass() {
    if (!CanPass()) return;
    SetPhysics(false, true);
    state = State::Passing;
    passStartPos = transform()->position();
    passTime = 0.0f;
    passTimeOfImpact = 0.55f;
    passTargetPos = owner->Teammate()->CenterPosition();
    recievedPass = false;
}

void Ball::PassStep() {
    Player* o = owner.get();
    Player* receiver = o ? o->Teammate() : nullptr;
    // The passer or the teammate can vanish in mid-flight; the ball is then let go where it is.
    if (!receiver) {
        Free();
        return;
    }
    if (passTime < passTimeOfImpact) {
        passTime += Time::deltaTime * Time::timeScale;
        const float p = passTime / passTimeOfImpact;
        const float h = passHeightCurve.Evaluate(p);
        const bool alleyOop = receiver->GetState() == Player::State::AlleyOoping;
        const Vector3 centre = receiver->CenterPosition();
        // The target follows a running receiver sideways but keeps the height taken in Pass, so
        // the catching animation cannot shake the flight. An alley-oop follows the hand's full
        // position instead.
        passTargetPos = {centre.x, passTargetPos.y, centre.z};
        if (alleyOop && receiver->BallTransform()) passTargetPos = receiver->BallTransform()->position();
        // With a flight of 0.55 s this begins once passTime is past 0.40, and recievedPass lets it
        // happen once per pass. A receiver in an alley-oop keeps that state.
        if (passTimeOfImpact - passTime < 0.15f && !recievedPass) {
            if (!alleyOop) receiver->SetState(Player::State::Catching);
            recievedPass = true;
        }
        const Vector3 flat = Vector3::Lerp(passStartPos, passTargetPos, p);
        // Sideways the ball moves evenly, while the curve alone shapes its height: from 1 to 3
        // with a curve value of 0.8 it is at 2.6.
        transform()->SetPosition({flat.x, Mathf::Lerp(passStartPos.y, passTargetPos.y, h), flat.z});
        return;
    }
    recievedPass = false;
    state = State::Holding;
    PlayRandom((OptionalSingleton<PlayerManager>() ? OptionalSingleton<PlayerManager>()->catchClips : kNoClips), transform()->position(), 1.0f, 0.9f, 1.0f);
    Follow(receiver);
}

// ------------------------------------------------------------------ jump ball

void Ball::PrepareForArcadeGame() {
    // Hangs the ball over the court centre. The player collisions switched off here come back in
    // FlyTowardsPlayerHelper, not when the ball is thrown up.
    transform()->SetPosition({0.0f, 6.5f, 0.0f});
    if (Rigidbody* body = rb.get()) body->SetKinematic(true);
    MotionIgnorePlayers(this, true);
}

void Ball::ThrowUpInArcadeGame() {
    // Has to come before ThrowUp, because a kinematic body is not moved by its velocity.
    if (Rigidbody* body = rb.get()) body->SetKinematic(false);
    ThrowUp(120.0f);
    PlayOne(MotionPlayerClip(&PlayerManager::passClip), transform()->position());
}

void Ball::FlyTowardsPlayer(Player* p) {
    if (p) StartRoutine(FlyTowardsPlayerHelper(p));
}

Routine Ball::FlyTowardsPlayerHelper(Ref<Player> p) {
    const Vector3 start = transform()->position();
    // Taken once, so the flight does not track a player who moves during its 0.3 s; Follow takes
    // over afterwards.
    const Vector3 target = p->CenterPosition();
    PlayOne(MotionPlayerClip(&PlayerManager::passClip), start);
    for (float timer = 0.0f; timer < 0.3f; timer += Time::deltaTime) {
        transform()->SetPosition(Vector3::Lerp(start, target, timer / 0.3f));
        co_await NextFrame();
    }
    // Done before the player is checked, so the ball collides with players again even if this one
    // disappeared during the flight.
    MotionIgnorePlayers(this, false);
    if (!p) co_return;
    Follow(p.get());
    p->Grab();
}

}  // namespace cs
