/*
 * Switches the collider on its own object according to the type of each new game, and off when the
 * title launches.
 */
#include "simulation/HalfCourtBlocker.h"

#include "menus/TitleManager.h"
#include "modes/GameManager.h"
#include "platform/content/Register.h"
#include "platform/physics/Collider.h"

namespace cs {

CS_REGISTER_COMPONENT(HalfCourtBlocker)

void HalfCourtBlocker::OnEnable() {
    newGame_ = Subscription(GameManager::newGameEvent, [this](GameType type) {
        Log::Info("setting up half court blocker");
        // Sets the state both ways, so an Arcade game started after a Hotspots game opens the
        // court again.
        SetBlocking(type == GameType::ShootoutMP || type == GameType::Hotspots || type == GameType::Tutorial);
    });
    titleLaunched_ = Subscription(TitleManager::titleLaunchedEvent, [this] { SetBlocking(false); });
}

void HalfCourtBlocker::OnDisable() {
    newGame_.Reset();
    titleLaunched_.Reset();
}

void HalfCourtBlocker::SetBlocking(bool on) {
    if (Collider* c = GetComponent<Collider>()) c->SetEnabled(on);
}

}  // namespace cs
