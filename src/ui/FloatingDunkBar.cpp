#include "ui/FloatingDunkBar.h"

#include <cmath>

#include "foundation/Inputx.h"
#include "foundation/Mathfx.h"
#include "foundation/Utilityx.h"
#include "modes/GameState.h"
#include "modes/HotspotsGameManager.h"
#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/input/Input.h"
#include "players/Player.h"
#include "presentation/AudioManager.h"
#include "simulation/Ball.h"
#include "simulation/CourtManager.h"
#include "ui/BerpOut.h"
#include "ui/FadeOut.h"

namespace cs {

CS_REGISTER_COMPONENT(FloatingDunkBar)

namespace {

int RoundOf(const HotspotsGameManager* h) { return h ? h->RoundNumber() : 0; }

/// The bar floats this far below the dunker's hips: under the feet of a player standing 6 units
/// tall, in view of the dunk camera and above the floor.
constexpr float kBelowHips = 2.4f;

}  // namespace

void FloatingDunkBar::Describe(Fields<FloatingDunkBar>& f) {
    f.Add("barMovementSpeedRange", &FloatingDunkBar::barMovementSpeedRange)
        .Add("barTransform", &FloatingDunkBar::barTransform)
        .Add("bottomTransform", &FloatingDunkBar::bottomTransform)
        .Add("topTransform", &FloatingDunkBar::topTransform)
        .Add("targetBarTransform", &FloatingDunkBar::targetBarTransform)
        .Add("stopClips", &FloatingDunkBar::stopClips);
}

Player* FloatingDunkBar::ShootingPlayer() const { return shootingPlayer.get(); }

void FloatingDunkBar::Awake() {
    SetBarVisible(false);
    // Each hide fades the bar's renderers: their own materials are made here, not at a first dunk.
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true)) r->material();
}

// As every scene singleton, the bar is looked up again at each scene load (the dunk's name closes it
// through that look-up), not at the first dunk.
void FloatingDunkBar::OnEnable() {
    SingletonScript::OnEnable();
    shoot_ = Subscription(CourtManager::shootEvent,
                          [this](Player* p, Ball* b, ShotType t) { OnShoot(p, b, t); });
}

void FloatingDunkBar::OnDisable() {
    shoot_.Reset();
    SingletonScript::OnDisable();
}

void FloatingDunkBar::OnShoot(Player* player, Ball*, ShotType shotType) {
    GameState* gs = GameState::i();
    if (shotType == ShotType::Dunk && gs && player && player == gs->MainPlayer().get()) Show(player);
}

// The whole bar shows and hides: its track, its target mark and the marker.
void FloatingDunkBar::SetBarVisible(bool on) { Utilityx::SetVisibility(transform(), on); }

void FloatingDunkBar::Place() {
    Player* p = shootingPlayer.get();
    if (p) transform()->SetPosition(p->HipsPosition() - Vector3{0.0f, kBelowHips, 0.0f});
}

void FloatingDunkBar::LateUpdate() {
    if (!shootingPlayer) return;
    Place();
    KeepShownMarker();
}

// The marker as this frame draws it, from the bar's position: a tap in the next frame is judged by it,
// even when the marker routine runs before the control routine there.
void FloatingDunkBar::KeepShownMarker() {
    if (const Transform* marker = barTransform.get()) shownMarker_ = marker->position() - transform()->position();
}

void FloatingDunkBar::Show(Player* player) {
    if (shootingPlayer || !player) return;
    shootingPlayer = player;
    if (GameState::TutorialGame()) {
        barMovementSpeed = barMovementSpeedRange.min;
    } else if (GameState::HotspotsGame()) {
        const HotspotsGameManager* hm = HotspotsGameManager::Exists() ? HotspotsGameManager::i() : nullptr;
        const float round = static_cast<float>(RoundOf(hm));
        barMovementSpeed = barMovementSpeedRange.Lerp(Mathf::Clamp01(round / 12.0f));
    } else if (GameState::AroundTheWorldGame() || GameState::ShootoutGame()) {
        barMovementSpeed = Random::Range(barMovementSpeedRange.center(), barMovementSpeedRange.max);
    } else {
        barMovementSpeed = barMovementSpeedRange.random();
    }
    Place();
    if (Transform* bar = barTransform.get(); bar && bottomTransform) bar->SetPosition(bottomTransform->position());
    KeepShownMarker();
    SetBarVisible(true);
    StartRoutine("ControlHelper", ControlHelper());
    StopRoutine("MoveHelper");
    StartRoutine("MoveHelper", MoveHelper());
}

void FloatingDunkBar::Hide(bool immediately) {
    if (immediately) {
        SetBarVisible(false);
        return;
    }
    StartRoutine("HideHelper", HideHelper());
}

bool FloatingDunkBar::PressSeen() {
    if (Input::GetKeyDown(KeyCode::Space)) return true;
    const Rect corner{0.0f, 0.0f, 0.4f * static_cast<float>(Screen::width), 0.4f * static_cast<float>(Screen::height)};
    if (Inputx::InputDownCount() >= 1 && Inputx::InputDownNotInRect(corner)) return true;
    // Touches count beside the pointer: on a desktop the keys and the game pad hold fingers too.
    for (const Touch& t : Input::touches())
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled && !corner.Contains(t.position))
            return true;
    return false;
}

Routine FloatingDunkBar::MoveHelper() {
    float t = 0.0f;
    for (;;) {
        if (Transform* bar = barTransform.get(); bar && bottomTransform && topTransform)
            bar->SetPosition(Vector3::Lerp(bottomTransform->position(), topTransform->position(),
                                           Mathfx::PingPong(0.0f, 1.0f, t)));
        co_await NextFrame{};
        t += Utilityx::DeltaTime() * barMovementSpeed;
    }
}

Routine FloatingDunkBar::ControlHelper() {
    // The touch that started the dunk must be lifted first.
    while (PressSeen()) co_await NextFrame{};
    float t = 0.0f;
    for (;;) {
        co_await NextFrame{};
        if (t >= 2.6f) {
            Release(true);
            co_return;
        }
        if (PressSeen()) {
            StopRoutine("MoveHelper");
            Release(false);
            co_return;
        }
        t += Utilityx::DeltaTime();
    }
}

void FloatingDunkBar::Release(bool forceLose) {
    Player* p = shootingPlayer.get();
    Ball* ball = p ? p->HoldingBall() : nullptr;
    if (!ball) {
        Log::Warning("FloatingDunkBar Release Error: we're not shooting!");
        return;
    }
    if (!stopClips.empty())
        if (AudioManager* am = AudioManager::i())
            am->PlayClipAtPosition(stopClips[static_cast<size_t>(Random::Range(0, static_cast<int>(stopClips.size())))],
                                   transform()->position(), 1.0f, Random::Range(0.9f, 1.0f));
    if (forceLose) {
        ball->SetShotWillScore(false);
    } else {
        // The marker stops where the player saw it.
        Transform* bar = barTransform.get();
        if (bar) bar->SetPosition(transform()->position() + shownMarker_);
        const Transform* target = targetBarTransform.get();
        const bool scores = bar && target && std::fabs(bar->position().x - target->position().x) < 1.0f;
        ball->SetShotWillScore(scores);
        p->SendDunkRelease(scores);
    }
    // Reached only from the control routine, which ends right after.
    StopRoutine("MoveHelper");
    StartRoutine("HideHelper", HideHelper());
}

Routine FloatingDunkBar::HideHelper() {
    BerpOut::BerpOutTransform(transform(), 1.2f, 1.5f);
    FadeOut::FadeOutChildren(transform(), 0.4f, 0.0f);
    co_await WaitForSecondsRealtime(0.42f);
    shootingPlayer = nullptr;
    SetBarVisible(false);
}

}  // namespace cs
