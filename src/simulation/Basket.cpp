/*
 * Runs a hoop's reactions to play: the rim sways and burns after scores and bends under dunks, the
 * hoop glows, and the net is told which balls can touch it. Awake finds the glass and the rim's
 * hinge among the children and records the rim's rest rotation, from which the dunk bend is
 * measured. While enabled, the basket listens for the title screen and new games to rebuild its
 * glass and stop the flames, and for shots and despawned balls to keep the net's sphere list
 * current. Effects that take time run as routines.
 */
#include "simulation/Basket.h"

#include "foundation/Colorx.h"
#include "foundation/Utilityx.h"
#include "menus/TitleManager.h"
#include "modes/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/physics/Cloth.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderModule.h"
#include "players/Player.h"
#include "simulation/BackboardGlass.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/CourtManager.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

namespace {
/// Flying texts a basket shows at once, at most (scores, misses, coins, dunk names).
constexpr int kTextsShownAtOnce = 8;
/// Balls a seen net lists at once: the pool's 30 and two loose ones.
constexpr size_t kNetBallsListed = 32;
}  // namespace

CS_REGISTER_COMPONENT(Basket)

void Basket::Describe(Fields<Basket>& f) {
    // The glass, the hinge and the rim's rest rotation are not listed because Awake works them out
    // from the children.
    f.Add("scoreCollider", &Basket::scoreCollider)
        .Add("rimColliders", &Basket::rimColliders)
        .Add("bendRigidbody", &Basket::bendRigidbody)
        .Add("netCloth", &Basket::netCloth)
        .Add("basketGlow", &Basket::basketGlow)
        .Add("flamesEmitter", &Basket::flamesEmitter)
        .Add("flamesEmitter2", &Basket::flamesEmitter2)
        .Add("flamesLight", &Basket::flamesLight)
        .Add("flamingClip", &Basket::flamingClip)
        .Add("dunkCrumbs", &Basket::dunkCrumbs)
        .Add("dunkTargetTransform", &Basket::dunkTargetTransform)
        .Add("dunkOffset", &Basket::dunkOffset)
        .Add("leftHandDunkTargetTransform", &Basket::leftHandDunkTargetTransform)
        .Add("rightHandDunkTargetTransform", &Basket::rightHandDunkTargetTransform);
}

void Basket::Awake() {
    std::vector<BackboardGlass*> glass = Utilityx::GetComponentsInChildrenFrom<BackboardGlass>(this);
    if (!glass.empty()) backboardGlass = glass[0];
    if (Transform* e = flamesEmitter.get()) Utilityx::EmitRecursively(e, false);
    if (Transform* e = flamesEmitter2.get()) Utilityx::EmitRecursively(e, false);
    // BendHelper turns the rim from this rest rotation, so it has to be read before the first
    // dunk. Without a hinge among the children, hingeJointChild stays empty and a dunk bends
    // nothing.
    std::vector<HingeJoint*> hinges = Utilityx::GetComponentsInChildrenFrom<HingeJoint>(this);
    if (!hinges.empty()) {
        hingeJointChild = hinges[0];
        startRimRot = hinges[0]->transform()->localRotation();
    }
}

void Basket::Start() {
    if (GameObject* glow = basketGlow.get()) glow->SetActive(false);
    // The flying texts of this basket's scores and misses hang from its score trigger while they show.
    if (Collider* trigger = scoreCollider.get()) trigger->transform()->ReserveChildren(kTextsShownAtOnce);
    // The net only shows: a world nobody sees leaves it at rest, not stepped as its rim swings.
    if (Cloth* net = netCloth.get(); net && !RenderModule::Get().watched) net->SetEnabled(false);
    // A seen net lists every ball shot until it goes back into the pool: room for them all.
    if (Cloth* net = netCloth.get(); net && RenderModule::Get().watched) {
        netPairs_.reserve(kNetBallsListed);
        net->ReserveSphereColliders(kNetBallsListed);
    }
}

void Basket::OnEnable() {
    // The handlers capture this, so their subscriptions are kept as members and OnDisable resets
    // them; a disabled basket then reacts to none of these events.
    titleLaunched_ = Subscription(TitleManager::titleLaunchedEvent, [this] { RebuildAndStopFlames(); });
    newGame_ = Subscription(GameManager::newGameEvent, [this](GameType) { RebuildAndStopFlames(); });
    shoot_ = Subscription(CourtManager::shootEvent, [this](Player*, Ball* ball, ShotType) { AddNetBall(ball); });
    despawn_ = Subscription(BallManager::onDespawnBall, [this](Ball* ball) { RemoveNetBall(ball); });
}

void Basket::OnDisable() {
    titleLaunched_.Reset();
    newGame_.Reset();
    shoot_.Reset();
    despawn_.Reset();
}

void Basket::RebuildAndStopFlames() {
    if (BackboardGlass* glass = backboardGlass.get()) glass->Rebuild();
    StopFlames();
}

void Basket::AddNetBall(Ball* ball) {
    Cloth* net = netCloth.get();
    // The net only shows (it never pushes a ball): in a world nobody sees it stays at rest, asleep.
    if (!ball || !net || !RenderModule::Get().watched) return;
    std::vector<ClothSphereColliderPair>& pairs = netPairs_;
    // The net's own list is the source here; netPairs_ is a working copy, overwritten on each
    // call, and changes count once they are handed back with SetSphereColliders.
    pairs = net->sphereColliderList();
    SphereCollider* body = ball->MainCollider();
    // Drops emptied pairs and an earlier pair of the same ball, so a ball shot twice is listed
    // once: with A and B listed, another shot of A gives B, A.
    std::erase_if(pairs, [body](const ClothSphereColliderPair& p) { return (!p.first && !p.second) || p.first.get() == body; });
    pairs.emplace_back(body);
    net->SetSphereColliders(pairs);
}

void Basket::MakeNetFieldAhead(Ball* ball) {
    Cloth* net = netCloth.get();
    SphereCollider* body = ball ? ball->MainCollider() : nullptr;
    if (body && net && RenderModule::Get().watched) net->MakeFieldAhead(*body);
}

// Pooled balls are never destroyed, so their pairs would never read as empty: a ball going back
// into the pool leaves the net, or the list would grow with every shot.
void Basket::RemoveNetBall(Ball* ball) {
    Cloth* net = netCloth.get();
    if (!ball || !net) return;
    std::vector<ClothSphereColliderPair>& pairs = netPairs_;
    pairs = net->sphereColliderList();
    SphereCollider* body = ball->MainCollider();
    const size_t before = pairs.size();
    std::erase_if(pairs, [body](const ClothSphereColliderPair& p) { return p.first.get() == body; });
    // The net is given a new list when something was really removed; a ball that goes back to the
    // pool without being listed here leaves the cloth alone.
    if (pairs.size() != before) net->SetSphereColliders(pairs);
}

// The value (1, 1, 1) marks a point not looked up yet. The first successful search stores the
// child's position, and later calls return it without searching, so a basket moved afterwards
// keeps its old points. If no child has that name, the mark itself is returned and the next call
// searches again.
Vector3 Basket::CachedPoint(Vector3& cache, const char* childName) {
    if (cache == Vector3{1, 1, 1}) {
        if (Transform* t = Utilityx::FindTransform(transform(), childName)) cache = t->position();
    }
    return cache;
}

Vector3 Basket::RimCenterPosition() { return CachedPoint(rimCenterPos, "Rim Center"); }
Vector3 Basket::RimEdgePosition() { return CachedPoint(rimEdgePos, "Rim Edge"); }
Vector3 Basket::BackboardCenterPosition() { return CachedPoint(backboardCenterPos, "Backboard Center"); }

float Basket::CourtSide() const { return transform()->position().x > 0.0f ? 1.0f : -1.0f; }

void Basket::Sway(float value) {
    if (Rigidbody* rb = bendRigidbody.get()) rb->AddTorque(Vector3{0, 0, 1} * value);
}

// A dunk decides the burn time before extendedBurn is looked at: 3.2 seconds for a dunk, with or
// without it, 1.2 for an extended burn and 0.8 otherwise.
void Basket::ScoreSway(bool extendedBurn, bool isDunk) {
    Sway(10.0f);
    StartRoutine(FlameHelper(isDunk ? 3.2f : (extendedBurn ? 1.2f : 0.8f)));
}

// Several burns may overlap: the first to end puts the flames out.
Routine Basket::FlameHelper(float seconds) {
    RimFlames(true);
    co_await WaitForSeconds(seconds);
    RimFlames(false);
}

void Basket::RimFlames(bool enabled) {
    // Asking for the current state does nothing, so a score during a burn does not start the
    // flaming clip over.
    if (rimFlamesActive == enabled) return;
    if (Transform* e = flamesEmitter.get()) {
        Utilityx::EmitRecursively(e, enabled);
        if (AudioSource* source = GetComponent<AudioSource>()) {
            if (enabled) {
                source->clip = flamingClip;
                source->Play();
            } else {
                source->Stop();
            }
        }
    }
    rimFlamesActive = enabled;
}

// Goes further than RimFlames, which drives flamesEmitter and the sound: this also stops the
// second emitter and the light, whatever the state was before.
void Basket::StopFlames() {
    if (Transform* e = flamesEmitter.get()) Utilityx::EmitRecursively(e, false);
    if (Transform* e = flamesEmitter2.get()) Utilityx::EmitRecursively(e, false);
    if (Light* light = flamesLight.get()) light->SetEnabled(false);
    if (AudioSource* source = GetComponent<AudioSource>()) source->Stop();
}

// The sound starts at once while the bend is spread over the following frames by the routine.
void Basket::DunkBend() {
    StartRoutine(BendHelper());
    dunkCrumbs.Play();
}

Routine Basket::BendHelper() {
    Rigidbody* rb = bendRigidbody.get();
    HingeJoint* hinge = hingeJointChild.get();
    if (!rb || !hinge) co_return;
    const Vector3 axis = hinge->axis;
    // The angle follows the time passed, not the number of frames: at 0.25 seconds it is halfway,
    // -6 degrees of the full -12.
    for (float timer = 0.0f; timer < 0.5f; timer += Time::deltaTime) {
        // The body or the hinge may be gone after a frame's wait, so both are tested again on each
        // pass.
        if (!bendRigidbody || !hingeJointChild) co_return;
        const float angle = Mathf::Lerp(0.0f, -12.0f, timer / 0.5f);
        // Each step sets the whole rotation from the rest pose instead of adding to the last one,
        // so the steps do not pile up and swaying does not shift the result.
        bendRigidbody->transform()->SetLocalRotation(Quaternion::Euler(axis * angle) * startRimRot);
        co_await NextFrame();
    }
}

BackboardGlass* Basket::GetBackboardGlass() const { return backboardGlass.get(); }

// Each link may be missing: no ball manager, no main ball, or a ball in flight that nobody owns.
// Any of these gives null, so callers must check the result.
Basket* Basket::BasketForActiveTeam() {
    BallManager* pool = OptionalSingleton<BallManager>();
    Ball* main = pool ? pool->MainBall() : nullptr;
    Player* holder = main ? main->Owner() : nullptr;
    return holder ? holder->TargetBasket() : nullptr;
}

// The glass stays broken until the title screen or a new game calls RebuildAndStopFlames.
void Basket::Break() {
    if (BackboardGlass* glass = backboardGlass.get()) glass->Break();
}

void Basket::GlowEffect() {
    // GlowHelper uses the glow object without a check in its first step, so a basket without one
    // must not start it.
    if (basketGlow) StartRoutine(GlowHelper());
}

void Basket::SetGlowColor(const Color& c) {
    GameObject* glow = basketGlow.get();
    Renderer* r = glow ? glow->GetComponent<Renderer>() : nullptr;
    if (r) r->material()->SetColor(c);
}

Routine Basket::GlowHelper() {
    basketGlow->SetActive(true);
    const Color lit = Colorx::Hex("FFB000");
    // Fades from black to the lit colour over 0.3 seconds; at 0.15 the glow has half the lit
    // colour.
    for (float t = 0.0f; t < 0.3f; t += Time::deltaTime) {
        SetGlowColor(Color::Lerp(Color::black(), lit, t / 0.3f));
        co_await NextFrame();
    }
    // The loop ends before drawing a step at 0.3 or later, so its last colour falls short of full;
    // this sets it exactly. The black after the fade out does the same.
    SetGlowColor(lit);
    for (float held = 0.0f; held < 0.5f; held += Time::deltaTime * Time::timeScale) co_await NextFrame();
    for (float t = 0.0f; t < 0.3f; t += Time::deltaTime) {
        SetGlowColor(Color::Lerp(lit, Color::black(), t / 0.3f));
        co_await NextFrame();
    }
    SetGlowColor(Color::black());
    if (GameObject* glow = basketGlow.get()) glow->SetActive(false);
}

}  // namespace cs
