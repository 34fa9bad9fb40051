// Ball state, ownership, racks, dying and effects.
#include "simulation/Ball.h"

#include <cmath>

#include "foundation/Colorx.h"
#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"
#include "players/AnimationManager.h"
#include "players/Player.h"
#include "presentation/AudioManager.h"
#include "presentation/TimedTrailRenderer.h"
#include "simulation/BallManager.h"
#include "simulation/Basket.h"
#include "simulation/CourtManager.h"
#include "simulation/OptionalSingleton.h"
#include "modes/GameState.h"
#include "simulation/ShootoutBall.h"
#include "ui/FadeColor.h"

namespace cs {

CS_REGISTER_COMPONENT(Ball)

void Ball::Describe(Fields<Ball>& f) {
    f.Add("id", &Ball::id)
        .Add("shadowTransform", &Ball::shadowTransform)
        .Add("particleEmitters", &Ball::particleEmitters)
        .Add("trailRenderer", &Ball::trailRenderer)
        .Add("mainRenderer", &Ball::mainRenderer)
        .Add("outlineShadowRenderer", &Ball::outlineShadowRenderer).Optional()  // balls without an outline
        .Add("outerGlowTransform", &Ball::outerGlowTransform).Optional()  // balls without a glow
        .Add("bounceClips", &Ball::bounceClips).Optional()  // empty takes the ball pool's
        .Add("canPickUp", &Ball::canPickUp)
        .Add("collisionSoundRamp", &Ball::collisionSoundRamp);
}

// BallManager broadcasts these two names as plain strings and does not require a receiver, so a
// renamed entry here would silently stop the pool from resetting balls.
void Ball::Messages(MessageMap<Ball>& m) { m.On<&Ball::OnSpawned>("OnSpawned").On<&Ball::OnDespawned>("OnDespawned"); }

Player* Ball::Owner() const { return owner.get(); }
Basket* Ball::TargetBasket() const { return shotBasket.get(); }
ShootoutBall* Ball::GetShootoutBall() const { return shootoutBall.get(); }

// Caches the parts the other methods use. The ball carries two sphere colliders, searched for
// among inactive children too, and the isTrigger flag alone decides which becomes triggerCollider
// and which mainCollider.
void Ball::Awake() {
    shootoutBall = GetComponent<ShootoutBall>();
    rb = GetComponent<Rigidbody>();
    for (SphereCollider* s : gameObject()->GetComponentsInChildren<SphereCollider>(true)) {
        if (s->isTrigger())
            triggerCollider = s;
        else
            mainCollider = s;
    }
    if (AnimationManager* timings = OptionalSingleton<AnimationManager>()) passHeightCurve = timings->passHeightCurve;
    if (BallManager* pool = OptionalSingleton<BallManager>(); pool && bounceClips.empty()) bounceClips = pool->bounceClips;
    // The low levels draw the ball unlit; it keeps its colour over the shared seam texture.
    if (QualitySettings::GetQualityLevel() <= 1 && mainRenderer && id != 1013)
        mainRenderer->material()->SetShader(Shader::Find("Unlit/Texture And Color"));
    if (GameObject* shadow = shadowTransform.get()) shadowRenderer = shadow->GetComponent<Renderer>();
    // The shadow's colour follows the ball's height where the world is seen: its own material is
    // made with the ball (the pool's balls before play), not at the ball's first shadow.
    if (Renderer* r = shadowRenderer.get(); r && RenderModule::Get().watched) r->material();
    if (GameObject* glow = outerGlowTransform.get()) outerGlowRenderer = glow->GetComponent<Renderer>();
}

void Ball::SetColliders(bool on) {
    if (SphereCollider* t = triggerCollider.get()) t->SetEnabled(on);
    if (SphereCollider* m = mainCollider.get()) m->SetEnabled(on);
}

// The two flags travel in pairs: Follow, PutOnRack and OnDespawned pass false, false for a
// kinematic body without contacts, while Free and GrabFromRack pass true, true for a loose one.
void Ball::SetPhysics(bool dynamic, bool detect) {
    if (Rigidbody* body = rb.get()) {
        body->SetDetectCollisions(detect);
        body->SetKinematic(!dynamic);
    }
}

// ------------------------------------------------------------------ pool messages

void Ball::OnSpawned() {
    SetHandlers(true);
    Utilityx::SetLayer(transform(), kBallLayer);
    // Set after the ball's own layer, so the shadow ends on layer 0 whatever the call above did to
    // the ball's children.
    if (GameObject* shadow = shadowTransform.get()) Utilityx::SetLayer(shadow->transform(), 0);
    if (Rigidbody* body = rb.get()) body->SetDetectCollisions(true);
    // Must come before the IgnoreBasketCollisions calls below: they return at once when the
    // trigger collider is disabled, and OnDespawned left it disabled.
    SetColliders(true);
    if (Renderer* glow = outerGlowRenderer.get()) glow->SetEnabled(false);
    owner = nullptr;
    state = State::Free;
    CourtManager* court = OptionalSingleton<CourtManager>();
    BallManager* pool = OptionalSingleton<BallManager>();
    if (court && pool) {
        pool->IgnoreBasketCollisions(this, court->LeftBasket(), true);
        pool->IgnoreBasketCollisions(this, court->RightBasket(), true);
    }
    // A pair switched off before the pool took the ball back (a basket's or a hand-over's pause cut
    // short) is kept by the physics layer: every player may pick the ball up again.
    if (GameState* gs = GameState::i())
        for (const Ref<Player>& r : gs->Players) CollideWithPlayer(r.get());
    // Undoes the false that DieHelper or PutOnRack set during the ball's previous use.
    canPickUp = true;
    if (ShootoutBall* sb = shootoutBall.get()) {
        // Off by default on each spawn; GrabFromRack turns it on again for the modes that need it.
        sb->SetEnabled(false);
        sb->Reset();
    }
    // OnDespawned left the body kinematic, so without this a spawned ball would not move under
    // physics.
    if (Rigidbody* body = rb.get()) body->SetKinematic(false);
    if (trailRenderer) {
        // The trail is switched on but emits nothing until Blaze asks for it.
        TrailShown(true);
        TrailEmit(false);
    }
    secondsSinceLastBounce = 0.0f;
    lastAnimationTime = 0.0f;
    shotWorth = 0;
}

void Ball::CollideWithPlayer(Player* p) {
    Collider* cc = p ? p->characterController.get() : nullptr;
    if (!cc) return;
    Physics::IgnoreCollision(cc, triggerCollider.get(), false);
    Physics::IgnoreCollision(cc, mainCollider.get(), false);
}

// Also sent to balls that BuildPool has just instantiated, so it must work on a ball that was
// never spawned or owned.
void Ball::OnDespawned() {
    SetHandlers(false);
    SetPhysics(false, false);
    SetColliders(false);
    for (const Ref<ParticleSystem>& e : particleEmitters) {
        if (ParticleSystem* p = e.get()) {
            p->Stop();
            p->Clear();
        }
    }
    // The routine is stopped by name, so this string has to match DelayPlayersGrabbingBall.
    StopRoutine("DelayPlayersGrabbingBall");
    if (trailRenderer) {
        TrailClear();
        TrailShown(false);
    }
    // A pooled ball never keeps an owner: "first ball for team" and the hand-over read it.
    if (Player* o = owner.get()) o->DropBall(this);
    owner = nullptr;
}

// ------------------------------------------------------------------ ownership

void Ball::Follow(Player* o) {
    // A dying ball is already promised to the pool, so the request is dropped before any owner
    // changes.
    if (state == State::Dying) return;
    // The previous owner lets go while owner still points at him; only then is the new one stored.
    if (Player* current = owner.get()) current->DropBall(this);
    owner = o;
    UnBlaze(0.0f);
    // A null player still leaves the ball without an owner, but its state and physics stay as they
    // were.
    if (!o) {
        Log::Warning("Ball is asked to follow null player!");
        return;
    }
    o->GrabBall(this);
    SetPhysics(false, false);
    // During an alley-oop the ball keeps the state it had. CanSteal asks for Holding, so a ball
    // caught in flight this way cannot be stolen yet.
    if (o->GetState() != Player::State::AlleyOoping) state = State::Holding;
    if (CourtManager* court = OptionalSingleton<CourtManager>(); court && court->GameOn()) court->SetActiveTeam(o->TeamNum());
}

// Drops the owner, then turns the body dynamic with contacts on. Clearing shotWillScore keeps the
// decided result of an earlier shot from clinging to a loose ball.
void Ball::Free() {
    if (Player* current = owner.get()) current->DropBall(this);
    owner = nullptr;
    state = State::Free;
    SetPhysics(true, true);
    shotWillScore = false;
}

// Needs a non-null owner, which it uses unchecked; the caller has to make sure of that.
void Ball::HoldingStep() {
    Player* o = owner.get();
    if (o->IsDribbling()) {
        const float t = o->AnimationTime(1);
        // Only the fraction counts, so the bounce sounds once per animation loop, on passing the
        // halfway point. With a last phase of 0.4 and t = 3.6, phase is 0.6 and the clip plays; at
        // 3.7 the last phase is already 0.6 and it stays silent until the loop wraps below 0.5
        // again.
        const float phase = t - std::floor(t);
        if (phase > 0.5f && lastAnimationTime <= 0.5f) PlayAt(bounceClips, 1.0f, 0.9f, 1.0f);
        lastAnimationTime = phase;
    }
    // The bounce check above still runs during the skipped frame; just the move to the hand waits.
    if (delayVisibility) return;
    if (Transform* hand = o->BallTransform()) transform()->SetPositionAndRotation(hand->position(), hand->rotation());
}

void Ball::PutOnRack() {
    transform()->SetLocalEulerAngles(
        {Random::Range(-180.0f, 180.0f), Random::Range(-180.0f, 180.0f), Random::Range(-180.0f, 180.0f)});
    if (TimedTrailRenderer* trail = trailRenderer.get()) {
        trail->SetEnabled(false);
        trail->emit = false;
    }
    SetPhysics(false, false);
    SetColliders(false);
    if (Renderer* outline = outlineShadowRenderer.get()) outline->SetEnabled(false);
    if (GameObject* shadow = shadowTransform.get()) Utilityx::SetVisibility(shadow->transform(), false);
    canPickUp = false;
    // Disables the whole component, so a racked ball gets no per-frame updates until GrabFromRack
    // enables it.
    SetHandlers(false);
}

// Reverses PutOnRack step by step, then hands the ball over through Follow.
void Ball::GrabFromRack(Player* p) {
    Utilityx::SetLayer(transform(), kBallLayer);
    if (GameObject* shadow = shadowTransform.get()) Utilityx::SetLayer(shadow->transform(), 0);
    if (TimedTrailRenderer* trail = trailRenderer.get()) {
        trail->Clear();
        trail->SetEnabled(true);
    }
    // Has to precede Follow and DelayVisibilty: the latter does nothing on a disabled component,
    // and UnBlaze, called by Follow, takes its immediate branch there.
    SetHandlers(true);
    // For a valid player Follow makes the body kinematic again; with a null player the ball stays
    // dynamic.
    SetPhysics(true, true);
    SetColliders(true);
    if (Renderer* outline = outlineShadowRenderer.get()) outline->SetEnabled(true);
    if (GameObject* shadow = shadowTransform.get()) Utilityx::SetVisibility(shadow->transform(), true);
    // Rack balls of the shooting modes are priced by the hotspots they are shot from.
    if (ShootoutBall* sb = shootoutBall.get()) sb->SetEnabled(GameState::HotspotsGame() || GameState::AroundTheWorldGame() ||
                                                             GameState::ShootoutGame());
    Follow(p);
    if (p) p->Grab();
    DelayVisibilty();
}

void Ball::DelayVisibilty() {
    if (gameObject()->activeInHierarchy() && isActiveAndEnabled()) StartRoutine(DelayVisibilityHelper());
}

// While the flag is up HoldingStep leaves the ball where it is, so it jumps to the hand one frame
// later.
Routine Ball::DelayVisibilityHelper() {
    delayVisibility = true;
    co_await NextFrame();
    delayVisibility = false;
}

void Ball::Die(float seconds) { StartRoutine(DieHelper(seconds)); }

// State and canPickUp change before the wait, so Follow refuses the ball for the whole delay. A
// delay of 0.001 or less despawns without waiting, and OnSpawned resets both values on the next
// use.
Routine Ball::DieHelper(float seconds) {
    state = State::Dying;
    canPickUp = false;
    if (seconds > 0.001f) co_await WaitForSeconds(seconds);
    if (BallManager* pool = OptionalSingleton<BallManager>()) pool->DespawnBall(this);
}

// ------------------------------------------------------------------ effects

void Ball::TrailEmit(bool on) {
    if (TimedTrailRenderer* trail = trailRenderer.get()) trail->emit = on;
}

void Ball::TrailClear() {
    if (TimedTrailRenderer* trail = trailRenderer.get()) trail->Clear();
}

// Switches the trail's mesh renderer and its script together, so a hidden trail also stops
// updating.
void Ball::TrailShown(bool on) {
    TimedTrailRenderer* trail = trailRenderer.get();
    if (!trail) return;
    if (MeshRenderer* r = trail->mainRenderer.get()) r->SetEnabled(on);
    trail->SetEnabled(on);
}

void Ball::Blaze() {
    for (const Ref<ParticleSystem>& e : particleEmitters)
        if (ParticleSystem* p = e.get()) p->Play();
    // Cleared before emission starts, so segments from an earlier flight do not show up with the
    // new trail.
    if (trailRenderer) {
        TrailClear();
        TrailEmit(true);
    }
}

// An inactive ball is left alone. An enabled one goes through the routine even for a delay of 0,
// while a disabled one stops its effects at once and ignores the delay.
void Ball::UnBlaze(float delay) {
    if (!gameObject()->activeInHierarchy()) return;
    if (isActiveAndEnabled()) {
        StartRoutine(UnBlazeHelper(delay));
        return;
    }
    TrailEmit(false);
    for (const Ref<ParticleSystem>& e : particleEmitters)
        if (ParticleSystem* p = e.get()) p->Stop();
}

// Particles are stopped but not cleared, unlike in OnDespawned, where nothing may remain on the
// ball.
Routine Ball::UnBlazeHelper(float delay) {
    co_await WaitForSeconds(delay);
    TrailEmit(false);
    for (const Ref<ParticleSystem>& e : particleEmitters)
        if (ParticleSystem* p = e.get()) p->Stop();
}

// The trail stays hidden after this until something such as OnSpawned shows it again.
void Ball::StopTrail() {
    if (!trailRenderer) return;
    TrailClear();
    TrailShown(false);
}

// Lasting for this ball: with the reference cleared, later trail calls find nothing and skip, also
// after the ball returns from the pool.
void Ball::DestroyTrail() {
    if (TimedTrailRenderer* trail = trailRenderer.get()) Destroy(trail);
    trailRenderer = nullptr;
}

// Kept for a glow flash that nothing starts.
Routine Ball::FlashHelper() {
    GameObject* glow = outerGlowTransform.get();
    if (!glow) co_return;
    Utilityx::SetVisibility(glow->transform(), true);
    const Color lit = Colorx::Hex("8E8029");
    // Three rounds of 0.5 s up and 0.5 s down, about 3 s in all.
    for (int i = 0; i < 3; ++i) {
        // The glow can be destroyed during a wait, so the reference is tested again after each
        // one.
        if (!outerGlowTransform) co_return;
        FadeColor::FadeTransform(outerGlowTransform->transform(), 0.5f, Color::black(), lit);
        co_await WaitForSeconds(0.5f);
        if (!outerGlowTransform) co_return;
        FadeColor::FadeTransform(outerGlowTransform->transform(), 0.5f, lit, Color::black());
        co_await WaitForSeconds(0.5f);
    }
    if (outerGlowTransform) Utilityx::SetVisibility(outerGlowTransform->transform(), false);
}

// ------------------------------------------------------------------ queries

bool Ball::CanSteal() const {
    if (state != State::Holding) return false;
    Player* o = owner.get();
    // A held ball without an owner counts as stealable. A player in his Shooting state is
    // protected even though the ball itself is still Holding.
    return !o || o->GetState() != Player::State::Shooting;
}

// The shooter and the passer stay owner while the ball flies, so this holds for a team's shots and
// passes too, not just for a ball in hand.
bool Ball::TeamHasBall(int team) const {
    Player* o = owner.get();
    return o && o->TeamNum() == team;
}

// A null player gives false, even when the ball has no owner.
bool Ball::PlayerHasBall(const Player* p) const {
    Player* o = owner.get();
    return o && o == p;
}

void Ball::PlayAt(const std::vector<std::shared_ptr<AudioClip>>& clips, float volume, float pitchMin, float pitchMax) {
    AudioManager* audio = OptionalSingleton<AudioManager>();
    if (clips.empty() || !audio) return;
    // Relies on the integer Range leaving out its upper bound: three clips give indexes 0 to 2.
    // The empty list was turned away above.
    const auto& clip = clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
    audio->PlayClipAtPosition(clip, transform()->position(), volume, Random::Range(pitchMin, pitchMax));
}

}  // namespace cs
