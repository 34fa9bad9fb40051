/*
 * Runs a bar that serves one shooting player at a time. Show claims it by setting shootingPlayer,
 * and the fading hide releases it at its end. In between, the late step keeps the bar beside the
 * player, while callers move the two marks between the end transforms.
 */
#include "ui/FloatingShotBar.h"

#include "foundation/Utilityx.h"
#include "platform/content/Register.h"
#include "platform/render/Camera.h"
#include "players/Player.h"
#include "ui/FadeOut.h"

namespace cs {

CS_REGISTER_COMPONENT(FloatingShotBar)

void FloatingShotBar::Describe(Fields<FloatingShotBar>& f) {
    f.Add("barTransform", &FloatingShotBar::barTransform)
        .Add("bottomTransform", &FloatingShotBar::bottomTransform)
        .Add("topTransform", &FloatingShotBar::topTransform)
        .Add("targetTransform", &FloatingShotBar::targetTransform);
}

void FloatingShotBar::Awake() { Utilityx::SetVisibility(transform(), false); }

void FloatingShotBar::Show(Player* player) {
    // A Show while the bar is held is ignored, even for another player.
    if (shootingPlayer || !player) return;
    shootingPlayer = player;
    GameObject* camera = GameObject::FindWithTag("MainCamera");
    mainCamera = camera ? camera->GetComponent<Camera>() : nullptr;
    Place();
    SetPosition(0.0f);
    Utilityx::SetVisibility(transform(), true);
    visible = true;
}

void FloatingShotBar::Place() {
    Player* player = shootingPlayer.get();
    Camera* camera = mainCamera.get();
    if (!player || !camera) return;
    // Subtracting the camera's right vector keeps the bar on the left of the player as seen on
    // screen, whichever way the camera faces.
    transform()->SetPosition(player->HipsPosition() - camera->transform()->right() * 3.5f + Vector3::up() * 2.3f);
}

void FloatingShotBar::LateUpdate() { Place(); }

void FloatingShotBar::PlaceAt(Transform* t, float alpha) {
    // With ends at heights 1 and 3, alpha 0.25 gives 1.5, and alpha 1.4 is clamped to 1 and gives
    // 3.
    if (t && bottomTransform && topTransform)
        t->SetPosition(Vector3::Lerp(bottomTransform->position(), topTransform->position(), Mathf::Clamp01(alpha)));
}

void FloatingShotBar::SetTargetPosition(float alpha) { PlaceAt(targetTransform.get(), alpha); }
void FloatingShotBar::SetPosition(float alpha) { PlaceAt(barTransform.get(), alpha); }

void FloatingShotBar::HideAfterDelay() { StartRoutine(DelayedHideHelper()); }

Routine FloatingShotBar::DelayedHideHelper() {
    co_await WaitForSeconds(0.8f);
    Hide();
}

void FloatingShotBar::Hide(bool immediately) {
    if (immediately) {
        Utilityx::SetVisibility(transform(), false);
        visible = false;
        return;
    }
    StartRoutine(HideHelper());
}

Routine FloatingShotBar::HideHelper() {
    FadeOut::FadeOutChildren(transform(), 0.2f, 0.0f);
    co_await WaitForSeconds(0.2f);
    // Released only after the fade, so a Show made during it cannot move the fading bar to another
    // player.
    shootingPlayer = nullptr;
    Utilityx::SetVisibility(transform(), false);
    visible = false;
}

}  // namespace cs
