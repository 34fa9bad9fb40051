/*
 * Places a camera view object at the court's camera spots or behind the main player, and plays a
 * timed move that zooms in, turns to the rim and then cuts to a chosen spot. Start must have
 * filled spots before UpdateViewHelper can make that last step.
 */
#include "modes/AroundTheWorldView.h"

#include "foundation/Mathfx.h"
#include "foundation/Utilityx.h"
#include "modes/GameState.h"
#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "players/Player.h"
#include "presentation/CameraSway.h"
#include "presentation/CameraUtilities.h"
#include "simulation/Basket.h"
#include "simulation/Court.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

CS_REGISTER_COMPONENT(AroundTheWorldView)

namespace {
void RestartSway(float maxAngle, float length) {
    CameraSway* sway = OptionalSingleton<CameraSway>();
    if (!sway) return;
    // The sway is stopped while its values change and then begun anew with them.
    sway->Stop();
    sway->maxAngleOffset = maxAngle;
    sway->swayLength = length;
    sway->Begin();
}
}  // namespace

void AroundTheWorldView::Start() {
    Court* court = Court::current();
    Transform* view = court ? court->CameraView("Hotspots") : nullptr;
    if (!view) return;
    spots.clear();
    for (int i = 0; i < view->childCount(); ++i) spots.emplace_back(view->GetChild(i));
    if (spots.empty()) return;
    currentSpotTransform = spots.front();
    StandAt(spots.front().get());
}

void AroundTheWorldView::StandAt(const Transform* spot) {
    if (spot) transform()->SetPositionAndRotation(spot->position(), spot->rotation());
}

void AroundTheWorldView::UpdateCameraView(int spotNum) {
    (void)spotNum;
    Player* main = GameState::i()->MainPlayer().get();
    // A null result from the search is ignored by StandAt, and the view stays where it is.
    if (main) StandAt(Utilityx::FindTransform(main->transform(), "behind view"));
}

Routine AroundTheWorldView::UpdateViewHelper(int spotNum) {
    Camera* camera = Camera::main();
    CameraUtilities::ZoomCamera(camera ? camera->fieldOfView : 45.0f, 20.0f, 0.6f, InterpolationFunction::Hermite);
    RestartSway(3.0f, 1.0f);
    Player* main = GameState::i()->MainPlayer().get();
    Basket* basket = main ? main->TargetBasket() : nullptr;
    if (basket) {
        const Quaternion from = transform()->rotation();
        // The direction is worked out once, from the current position, so the turn does not follow
        // later movement.
        const Quaternion to = Quaternion::LookRotation(basket->RimCenterPosition() - transform()->position());
        for (float elapsed = 0.0f; elapsed < 1.0f; elapsed += Time::deltaTime) {
            transform()->SetRotation(Quaternion::Slerp(from, to, Mathfx::Hermite(0.0f, 1.0f, elapsed)));
            co_await NextFrame();
        }
        // The loop ends once elapsed reaches 1, before drawing that step, so the exact final
        // rotation is set here.
        transform()->SetRotation(to);
    }
    co_await WaitForSeconds(1.0f);
    RestartSway(1.0f, 2.0f);
    if (Camera* wide = Camera::main()) wide->fieldOfView = 45.0f;
    // A number outside the list skips the move, which also covers a court without the "Hotspots"
    // view.
    if (spotNum >= 0 && static_cast<size_t>(spotNum) < spots.size()) StandAt(spots[static_cast<size_t>(spotNum)].get());
}

}  // namespace cs
