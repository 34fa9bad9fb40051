/*
 * Runs a scoring ring on the floor. Show makes it live, OnTriggerStay records the main player's
 * held ball in ballInside and adds the ring to that ball's ShootoutBall list, and OnTriggerExit
 * undoes both if he walks out with the ball. Score, Miss or Die then settles the ring's fate.
 * ballInside marks the ring as occupied and steers the grow and shrink pulses, while alive lets
 * Score or Die end the ring only once.
 */
#include "simulation/Hotspot.h"

#include "foundation/Colorx.h"
#include "foundation/Vector3x.h"
#include "modes/AroundTheWorldGameManager.h"
#include "modes/GameState.h"
#include "modes/HotspotsGameManager.h"
#include "modes/PowerupManager.h"
#include "modes/ShootoutGameManager.h"
#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"
#include "players/Player.h"
#include "presentation/AudioManager.h"
#include "simulation/Ball.h"
#include "simulation/CourtManager.h"
#include "simulation/OptionalSingleton.h"
#include "simulation/ShootoutBall.h"
#include "ui/BerpIn.h"
#include "ui/FadeColor.h"
#include "ui/RotateIn.h"
#include "ui/ScaleOut.h"
#include "ui/Spinner.h"

namespace cs {

CS_REGISTER_COMPONENT(Hotspot)

namespace {
void PlayHotspotClipAt(const std::shared_ptr<AudioClip>& clip, const Vector3& at) {
    if (AudioManager* audio = OptionalSingleton<AudioManager>(); audio && clip)
        audio->PlayClipAtPosition(clip, at, 1.0f, Random::Range(0.9f, 1.0f));
}
// Accepts any player, unlike the registration in OnTriggerStay, which then narrows it to the main
// player.
Player* PlayerOf(Collider* c) {
    if (!c || c->gameObject()->layer() != Ball::kPlayerLayer) return nullptr;
    return c->GetComponent<Player>();
}
}  // namespace

void Hotspot::Describe(Fields<Hotspot>& f) {
    f.Add("mesh", &Hotspot::mesh)
        .Add("spinner", &Hotspot::spinner)
        .Add("outsideColor", &Hotspot::outsideColor)
        .Add("insideColor", &Hotspot::insideColor)
        .Add("textures", &Hotspot::textures)
        .Add("appearClip", &Hotspot::appearClip)
        .Add("bonusAppearClip", &Hotspot::bonusAppearClip)
        .Add("activeClip", &Hotspot::activeClip);
}

Ball* Hotspot::BallInside() const { return ballInside.get(); }

void Hotspot::Awake() {
    alive = false;
    // Taken before the entrance animation is started, because both pulses use it as the resting
    // size.
    startScale = transform()->localScale();
    Vector3 p = transform()->position();
    transform()->SetPosition({p.x, 0.02f, p.z});
    BerpIn::BerpInTransform(transform(), 0.5f, 0.001f);
    RotateIn::RotateInTransform(transform(), 0.4f, {0, 0, 40});
    if (QualitySettings::GetQualityLevel() <= 1 && mesh)
        mesh->material()->SetShader(Shader::Find("Unlit/Texture And Color"));
}

// A stun takes the ball from the player without a normal exit, so the ring frees itself here, but
// only if the stunned player's ball is the one recorded.
void Hotspot::OnEnable() {
    stun_ = Subscription(CourtManager::stunEvent, [this](Player*, Ball* ball) {
        if (ball && ballInside.get() == ball) {
            // The hotspot stays in the stunned ball's list.
            ballInside = nullptr;
            StartRoutine("PlayerExitHelper", PlayerExitHelper());
            SetRing(outsideColor, false);
        }
    });
}

void Hotspot::OnDisable() { stun_.Reset(); }

void Hotspot::SetRing(const Color& c, bool spinning) {
    if (Renderer* r = mesh.get()) r->material()->SetColor(c);
    if (Spinner* s = spinner.get()) s->SetEnabled(spinning);
}

void Hotspot::Show(bool powerup) {
    SetRing(outsideColor, false);
    PlayHotspotClipAt(powerup ? bonusAppearClip : appearClip, transform()->position());
    alive = true;
    if (powerup) MakePowerup();
}

void Hotspot::MakePowerup() {
    // With fewer than three textures the ring keeps its look and logs a warning, but still becomes
    // a powerup.
    if (textures.size() > 2 && mesh)
        mesh->material()->SetMainTexture(textures[2]);
    else
        Log::Warning("Hotspot has no powerup texture (entry 2)");
    isPowerup = true;
    // The cast relies on a draw from 0 to 4, the values of the enum; 3, for example, gives
    // DoublePoints. A new enum value needs a wider range here.
    pu = static_cast<HotspotPowerup>(Random::Range(0, 5));
}

void Hotspot::OnTriggerStay(Collider* other) {
    Player* p = PlayerOf(other);
    // This runs repeatedly while a player stands in the ring. Once a ball is recorded it returns
    // early, so the sound, the list entry and the pulse happen once per registration.
    if (!p || ballInside) return;
    Ball* held = p->HoldingBall();
    if (p == GameState::i()->MainPlayer().get() && held) {
        PlayHotspotClipAt(activeClip, transform()->position());
        ballInside = held;
        // Balls without a ShootoutBall still occupy the ring, but carry no list of hotspots.
        if (ShootoutBall* sb = held->GetShootoutBall()) sb->Add(this);
        StartRoutine("PlayerEnterHelper", PlayerEnterHelper());
        SetRing(insideColor, true);
    }
    if (held && p->IsShooting()) shotFromInside = true;
}

void Hotspot::OnTriggerExit(Collider* other) {
    if (shotFromInside) return;
    Player* p = PlayerOf(other);
    if (!p) return;
    Ball* held = p->HoldingBall();
    // Only walking out with the recorded ball unregisters it. During a shot the record has to
    // stay, or a jump that leaves the ring would lose the hotspot before the shot is decided.
    if (!held || held != ballInside.get() || p->IsShooting() || held->IsShooting()) return;
    if (ShootoutBall* sb = held->GetShootoutBall()) sb->Remove(this);
    ballInside = nullptr;
    StartRoutine("PlayerExitHelper", PlayerExitHelper());
    SetRing(outsideColor, false);
}

// A miss leaves alive set: the ring forgets the ball, which lets OnTriggerStay register one again,
// and shrinks back to its resting size.
void Hotspot::Miss() {
    ballInside = nullptr;
    StartRoutine("PlayerExitHelper", PlayerExitHelper());
    SetRing(outsideColor, false);
}

void Hotspot::Score() {
    // Together with clearing alive below, this keeps a second Score, or a Score after Die, from
    // granting the powerup again.
    if (!alive) return;
    if (isPowerup)
        if (PowerupManager* powerups = OptionalSingleton<PowerupManager>()) powerups->Add(pu, 25.0f);
    alive = false;
    StartRoutine("ScoreHelper", ScoreHelper());
}

// Tells whichever mode managers exist. ScoreHelper and DieHelper call it before destroying the
// ring; Die(true) does not pass through here.
void Hotspot::RemoveFromModes() {
    if (auto* m = OptionalSingleton<HotspotsGameManager>()) m->RemoveHotspot(this);
    if (auto* m = OptionalSingleton<AroundTheWorldGameManager>()) m->RemoveHotspot(this);
    if (auto* m = OptionalSingleton<ShootoutGameManager>()) m->RemoveHotspot(this);
}

Routine Hotspot::ScoreHelper() {
    const Color c = mesh ? mesh->material()->color() : Color::white();
    RemoveFromModes();
    // Levels above 1 fade the ring while it grows; lower levels skip the fade and shrink it to
    // almost nothing.
    if (QualitySettings::GetQualityLevel() > 1) {
        if (mesh) FadeColor::FadeTransform(mesh->transform(), 0.4f, c, Colorx::transparentBlack);
        ScaleOut::ScaleOutTransform(transform(), 0.5f, 2.0f);
    } else {
        ScaleOut::ScaleOutTransform(transform(), 0.5f, 0.001f);
    }
    co_await WaitForSeconds(0.4f);
    Destroy(gameObject());
}

void Hotspot::Die(bool immediately) {
    if (!alive) return;
    alive = false;
    if (immediately) {
        Destroy(gameObject());
        return;
    }
    // Unlike Score, this ending grants no powerup and plays no scaling.
    StartRoutine("DieHelper", DieHelper());
}

Routine Hotspot::DieHelper() {
    const Color c = mesh ? mesh->material()->color() : Color::white();
    RemoveFromModes();
    // Without the fade there is nothing to wait for, so lower levels destroy the ring at once.
    if (QualitySettings::GetQualityLevel() > 1) {
        if (mesh) FadeColor::FadeTransform(mesh->transform(), 0.4f, c, Colorx::transparentBlack);
        co_await WaitForSeconds(0.4f);
    }
    Destroy(gameObject());
}

Routine Hotspot::PlayerEnterHelper() {
    // The two pulses write the same scale, so each stops the other first. Both are started by name
    // to make that possible.
    StopRoutine("PlayerExitHelper");
    const Vector3 big = startScale * 1.25f;
    // Grows by a quarter in 0.4 s, so a ring of scale 1 ends at 1.25. Losing the ball ends the
    // loop early.
    for (float t = 0.0f; t < 0.4f && ballInside; t += Time::deltaTime) {
        transform()->SetLocalScale(Vector3x::Berp(startScale, big, t / 0.4f));
        co_await NextFrame();
    }
    // The last pass of the loop has t below 0.4, so the exact final size is written here.
    transform()->SetLocalScale(big);
}

Routine Hotspot::PlayerExitHelper() {
    StopRoutine("PlayerEnterHelper");
    const Vector3 big = startScale * 1.25f;
    // Shrinks from the full enlarged size, even when the growing pulse was cut short, and stops
    // early if a ball is registered again.
    for (float t = 0.0f; t < 0.25f && !ballInside; t += Time::deltaTime) {
        transform()->SetLocalScale(Vector3x::Berp(big, startScale, t / 0.25f));
        co_await NextFrame();
    }
    transform()->SetLocalScale(startScale);
}

}  // namespace cs
