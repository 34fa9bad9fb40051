/*
 * Runs a short-lived floor ring that sets the main player's dunk power to 1 when he enters and to
 * 0 when he leaves. Awake places the ring and starts its entrance, then Start shows it and begins
 * the four-second life. The alive flag gates the trigger handlers and Die, so the ring ends once,
 * whether through the timeout, a dunk seen in Update or a call from outside.
 */
#include "simulation/DunkSpot.h"

#include "foundation/Colorx.h"
#include "modes/GameState.h"
#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "players/Player.h"
#include "presentation/AudioManager.h"
#include "simulation/Ball.h"
#include "simulation/OptionalSingleton.h"
#include "ui/BerpIn.h"
#include "ui/FadeColor.h"
#include "ui/RotateIn.h"
#include "ui/ScaleOut.h"
#include "ui/Spinner.h"

namespace cs {

CS_REGISTER_COMPONENT(DunkSpot)

namespace {
void PlayDunkSpotClipAt(const std::shared_ptr<AudioClip>& clip, const Vector3& at) {
    if (AudioManager* audio = OptionalSingleton<AudioManager>(); audio && clip)
        audio->PlayClipAtPosition(clip, at, 1.0f, Random::Range(0.9f, 1.0f));
}
// Returns null for anything but the main player, so other players and loose balls cannot trigger
// the ring.
Player* MainPlayerOf(Collider* c) {
    if (!c || c->gameObject()->layer() != Ball::kPlayerLayer) return nullptr;
    Player* p = c->GetComponent<Player>();
    return p && p == GameState::i()->MainPlayer().get() ? p : nullptr;
}
}  // namespace

void DunkSpot::Describe(Fields<DunkSpot>& f) {
    f.Add("mesh", &DunkSpot::mesh)
        .Add("spinner", &DunkSpot::spinner)
        .Add("outsideColor", &DunkSpot::outsideColor)
        .Add("appearClip", &DunkSpot::appearClip)
        .Add("activeClip", &DunkSpot::activeClip);
}

Player* DunkSpot::PlayerInside() const { return playerInside.get(); }

void DunkSpot::Awake() {
    alive = false;
    Vector3 p = transform()->position();
    // Keeps x and z but replaces the height, so the ring lies just above zero wherever it was
    // spawned.
    transform()->SetPosition({p.x, 0.02f, p.z});
    BerpIn::BerpInTransform(transform(), 0.5f, 0.001f);
    RotateIn::RotateInTransform(transform(), 0.4f, {0, 0, 40});
}

void DunkSpot::Start() {
    Show();
    StartRoutine(LifeHelper());
}

void DunkSpot::Show() {
    if (Renderer* r = mesh.get()) r->material()->SetColor(outsideColor);
    if (Spinner* s = spinner.get()) s->SetEnabled(false);
    PlayDunkSpotClipAt(appearClip, transform()->position());
    alive = true;
}

Routine DunkSpot::LifeHelper() {
    co_await WaitForSeconds(4.0f);
    // A player still recorded when time runs out loses the power the ring gave him.
    if (Player* p = playerInside.get()) p->SetDunkPower(0.0f);
    Die(false);
}

void DunkSpot::OnTriggerEnter(Collider* other) {
    if (!alive) return;
    Player* p = MainPlayerOf(other);
    if (!p) return;
    PlayDunkSpotClipAt(activeClip, transform()->position());
    p->SetDunkPower(1.0f);
    playerInside = p;
}

void DunkSpot::OnTriggerExit(Collider* other) {
    if (!alive) return;
    Player* p = MainPlayerOf(other);
    if (p && p == playerInside.get()) p->SetDunkPower(0.0f);
}

void DunkSpot::Update() {
    // OnTriggerExit does not clear playerInside, so a dunk that has already carried the player out
    // of the ring still ends it.
    if (Player* p = playerInside.get(); p && p->IsDunking()) Die(false);
}

void DunkSpot::Die(bool immediately) {
    if (!alive) return;
    // Cleared before the fade starts, so triggers and further Die calls are ignored while the ring
    // disappears.
    alive = false;
    if (immediately) {
        Destroy(gameObject());
        return;
    }
    StartRoutine("ScoreHelper", ScoreHelper());
}

Routine DunkSpot::ScoreHelper() {
    // The fade starts from the colour currently shown; white is only the fallback for a missing
    // mesh.
    const Color c = mesh ? mesh->material()->color() : Color::white();
    if (mesh) FadeColor::FadeTransform(mesh->transform(), 0.4f, c, Colorx::transparentBlack);
    ScaleOut::ScaleOutTransform(transform(), 0.5f, 2.0f);
    // Matches the 0.4 given to the fade, so the object outlives it.
    co_await WaitForSeconds(0.4f);
    Destroy(gameObject());
}

}  // namespace cs
