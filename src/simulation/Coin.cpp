/*
 * Runs a coin from its launch to its pickup. Start throws it up with a random velocity and begins
 * a search for a nearby player, while Update lands it, places its shadow and, once the search has
 * set flyingTowardPlayer, pulls it to that player. Touching a player pays the coin's worth and
 * destroys it. A coin that nobody takes is destroyed after 10 seconds, or sooner when a game
 * starts or ends.
 */
#include "simulation/Coin.h"

#include "foundation/Vector3x.h"
#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "players/Player.h"
#include "presentation/AudioManager.h"
#include "simulation/Ball.h"
#include "simulation/OptionalSingleton.h"
#include "ui/FlyingTextManager.h"

namespace cs {

CS_REGISTER_COMPONENT(Coin)

void Coin::Describe(Fields<Coin>& f) {
    f.Add("worth", &Coin::worth)
        .Add("coinObject", &Coin::coinObject)
        .Add("shadowTransform", &Coin::shadowTransform)
        .Add("collectCrumb", &Coin::collectCrumb)
        .Add("impactClips", &Coin::impactClips)
        .Add("valueMaterials", &Coin::valueMaterials);
}

Player* Coin::FlyingTowardPlayer() const { return flyingTowardPlayer.get(); }

void Coin::OnEnable() {
    newGame_ = Subscription(GameManager::newGameEvent, [this](GameType) { Destroy(gameObject()); });
    endGame_ = Subscription(GameManager::endGameEvent, [this](EndGameType) { Destroy(gameObject()); });
}

void Coin::OnDisable() {
    newGame_.Reset();
    endGame_.Reset();
}

void Coin::SetValue(int val) {
    // The worth is set before the material is looked for, so a coin without a matching material
    // still pays correctly. A value of 5 gives a worth of 10 and material entry 1.
    worth = val * 2;
    const size_t entry = val == 1 ? 0 : 1;
    Renderer* r = coinObject ? coinObject->GetComponent<Renderer>() : nullptr;
    if (entry >= valueMaterials.size() || !r) {
        Log::Warning("Coin has no material for its value");
        return;
    }
    r->SetSharedMaterial(valueMaterials[entry]);
}

void Coin::Start() {
    if (Rigidbody* rb = GetComponent<Rigidbody>()) {
        // The body must be free to move for the throw; Update takes a non-kinematic body to mean
        // that the coin has not landed yet.
        rb->SetKinematic(false);
        rb->SetVelocity({Random::Range(-10.0f, -2.0f), Random::Range(8.0f, 14.0f), Random::Range(-6.0f, 6.0f)});
    }
    // As a trigger the coin passes through things instead of bouncing off them, so its landing is
    // done by height in Update.
    if (Collider* c = GetComponent<Collider>()) c->SetTrigger(true);
    Destroy(gameObject(), 10.0f);
    StartRoutine("CheckForPickup", CheckForPickup());
}

Routine Coin::CheckForPickup() {
    flyingTowardPlayer = nullptr;
    for (;;) {
        const Vector3 at = transform()->position();
        for (const Ref<Player>& r : GameState::i()->Players) {
            Player* p = r.get();
            // Compares squared lengths, so 100 stands for 10 units, height included. The first
            // player in list order within range wins, even if another is closer, and the routine
            // ends there, so the target is not chosen again.
            if (p && (p->transform()->position() - at).sqrMagnitude() < 100.0f) {
                flyingTowardPlayer = p;
                flyTowardPlayerTime = 0.0f;
                co_return;
            }
        }
        co_await WaitForSeconds(0.1f);
    }
}

void Coin::Update() {
    Rigidbody* rb = GetComponent<Rigidbody>();
    const Vector3 p = transform()->position();
    // Making the body kinematic both stops the fall and keeps this block from running again, so
    // the coin lands and sounds once.
    if (rb && !rb->isKinematic() && p.y < 3.0f) {
        rb->SetKinematic(true);
        transform()->SetPosition({p.x, 3.0f, p.z});
        if (impactClips.empty()) {
            Log::Warning("Coin has no landing sounds");
        } else if (AudioManager* audio = OptionalSingleton<AudioManager>()) {
            audio->PlayClipAtPosition(impactClips[static_cast<size_t>(Random::Range(0, static_cast<int>(impactClips.size())))],
                                      transform()->position(), 1.0f, Random::Range(0.8f, 1.1f));
        }
    }
    UpdateShadow();
    if (Player* target = flyingTowardPlayer.get()) {
        // The pull grows from nothing to 20 units a second over 0.4 seconds: after 0.1 seconds it
        // is 5, after 0.2 it is 10.
        const float speed = std::min(20.0f * flyTowardPlayerTime / 0.4f, 20.0f);
        transform()->SetPosition(Vector3::MoveTowards(transform()->position(), target->HipsPosition(), speed * Time::deltaTime));
        flyTowardPlayerTime += Time::deltaTime;
    }
}

void Coin::UpdateShadow() {
    Transform* shadow = shadowTransform.get();
    if (!shadow) return;
    const Vector3 p = transform()->position();
    // Height 0 gives 0 and height 12 or more gives 1. A landed coin at height 3 gives 0.25, so its
    // shadow's alpha is 0.875.
    const float h = Mathf::InverseLerp(0.0f, 12.0f, p.y);
    shadow->SetLocalScale(Vector3x::Berp(Vector3::one() * 0.12f, Vector3::one() * 0.6f, h));
    shadow->SetPosition({p.x, 0.1f, p.z});
    // The rotation is set afresh before the quarter turn, or the turns would add up from frame to
    // frame.
    shadow->SetRotation(Quaternion::LookRotation(Vector3::up()));
    shadow->Rotate(Vector3{90.0f, 0.0f, 0.0f});
    if (Renderer* r = shadow->GetComponent<Renderer>()) r->material()->SetColor(Color::Lerp(Color::white(), {1, 1, 1, 0.5f}, h));
}

void Coin::OnTriggerEnter(Collider* other) {
    // Two player colliders can touch the coin before it is gone; once its destruction is
    // requested, further contacts pay nothing.
    if (!other || other->gameObject()->layer() != Ball::kPlayerLayer || destroyRequested()) return;
    if (GameManager* gm = GameManager::Current()) gm->GiveCoins(worth);
    collectCrumb.Play();
    if (FlyingTextManager* texts = OptionalSingleton<FlyingTextManager>())
        texts->CreateCoinText(transform()->position(), worth);
    Destroy(gameObject());
}

}  // namespace cs
