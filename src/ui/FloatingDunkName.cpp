#include "ui/FloatingDunkName.h"

#include <algorithm>

#include "foundation/Utilityx.h"
#include "modes/GameState.h"
#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "simulation/CourtManager.h"
#include "ui/BerpIn.h"
#include "ui/FadeOut.h"
#include "ui/FloatingDunkBar.h"

namespace cs {

CS_REGISTER_COMPONENT(FloatingDunkName)

namespace {

/// The name's foot stands this far below the dunker's hips and this much nearer the dunk camera,
/// which looks along +z from some 30 units before him: in the picture it reads under the dunker and
/// his timing bar. It never goes lower than just above the floor.
constexpr float kNameBelowHips = 3.0f;
constexpr float kNameTowardCamera = 8.0f;
constexpr float kNameAboveFloor = 0.15f;

}  // namespace

void FloatingDunkName::Describe(Fields<FloatingDunkName>& f) { f.Add("text", &FloatingDunkName::text); }

void FloatingDunkName::Awake() {
    SetShown(false);
    // The label's fade at a dunk's end colours its renderers: their own materials are made here.
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true)) r->material();
}

void FloatingDunkName::OnEnable() {
    shoot_ = Subscription(CourtManager::shootEvent, [this](Player* p, Ball* b, ShotType t) { OnShoot(p, b, t); });
}

void FloatingDunkName::OnDisable() { shoot_.Reset(); }

void FloatingDunkName::SetShown(bool on) {
    if (TextMesh* t = text.get()) Utilityx::SetVisibility(t->transform(), on);
}

void FloatingDunkName::OnShoot(Player* player, Ball*, ShotType shotType) {
    GameState* gs = GameState::i();
    if (shotType != ShotType::Dunk || shootingPlayer || !player || !gs || player != gs->MainPlayer().get()) return;
    CharacterManager* cm = CharacterManager::i();
    const Dunk* dunk = cm ? cm->DunkForID(player->CurrentDunkNumber()) : nullptr;
    if (!dunk) return;
    shootingPlayer = player;
    if (TextMesh* t = text.get()) t->SetText(dunk->name);
    Show();
}

void FloatingDunkName::Place() {
    Player* p = shootingPlayer.get();
    if (!p) return;
    const Vector3 hips = p->HipsPosition();
    transform()->SetPosition({hips.x, std::max(hips.y - kNameBelowHips, kNameAboveFloor), hips.z - kNameTowardCamera});
}

void FloatingDunkName::LateUpdate() {
    if (shootingPlayer) Place();
}

void FloatingDunkName::Show() {
    SetShown(true);
    Place();
    if (TextMesh* t = text.get()) BerpIn::BerpInTransform(t->transform(), 0.4f, 0.02f);
    StartRoutine("HideHelper", HideHelper());
}

Routine FloatingDunkName::HideHelper() {
    float t = 0.0f;
    while (t < 8.0f) {
        co_await NextFrame{};
        const Player* p = shootingPlayer.get();
        const float speed = p && p->DunkSpeed() > 0.0f ? p->DunkSpeed() : 1.0f;
        t += Time::deltaTime / speed;
    }
    // The label draws the name itself: it fades with whatever it holds.
    if (TextMesh* label = text.get()) {
        FadeOut::FadeOutTransform(label->transform(), 0.4f);
        FadeOut::FadeOutChildren(label->transform(), 0.4f, 0.0f);
    }
    const Player* served = shootingPlayer.get();
    FloatingDunkBar* bar = FloatingDunkBar::Exists() ? FloatingDunkBar::i() : nullptr;
    // The bar closes only while it still serves this label's player: a newer dunk keeps its bar.
    if (bar && bar->ShootingPlayer() == served) bar->StartRoutine("HideHelper", bar->HideHelper());
    co_await WaitForSecondsRealtime(0.42f);
    shootingPlayer = nullptr;
    SetShown(false);
}

}  // namespace cs
