#include "ui/FlyingTextCamera.h"

#include "modes/GameManager.h"
#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(FlyingTextCamera)

void FlyingTextCamera::Awake() { connectedCamera = GetComponent<Camera>(); }

void FlyingTextCamera::LateUpdate() {
    Camera* own = connectedCamera.get();
    if (!own) return;
    // Polled rather than told: leaving a paused game (retry, quit) raises no resume.
    const GameManager* game = GameManager::Current();
    const bool draws = !(game && game->Paused());
    if (own->enabled() != draws) own->SetEnabled(draws);
}

}  // namespace cs
