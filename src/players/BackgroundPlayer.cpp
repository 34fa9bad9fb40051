/*
 * Turns a player figure into scenery: OnEnable greys its material and switches off the Player
 * component, then Start sets an idle, disables the character controller and destroys the object at
 * quality level 1 or below.
 */
#include "players/BackgroundPlayer.h"

#include "platform/content/Register.h"
#include "platform/render/RenderSettings.h"
#include "players/Player.h"

namespace cs {

CS_REGISTER_COMPONENT(BackgroundPlayer)

void BackgroundPlayer::OnEnable() {
    Player* p = GetComponent<Player>();
    player = p;
    if (!p) return;
    if (Renderer* r = p->mainRenderer.get()) r->material()->SetColor({0.35f, 0.35f, 0.35f, 1.0f});
    // Start reads the player reference stored above, so it still works with the component off.
    p->SetEnabled(false);
}

void BackgroundPlayer::Start() {
    Player* p = player.get();
    if (p && p->playerAnimator) p->playerAnimator->SetIdle(101);
    if (p && p->characterController) p->characterController->SetEnabled(false);
    if (QualitySettings::GetQualityLevel() <= 1) Destroy(gameObject());
}

}  // namespace cs
