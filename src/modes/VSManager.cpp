/*
 * Plays a short versus scene that ends by loading the scene "Game". Start() launches two routines
 * side by side: one pans the camera for three seconds, the other waits for a press or a key.
 * Whichever is done first calls LoadGame(), and loading_ turns the later call into nothing.
 */
#include "modes/VSManager.h"

#include "foundation/Inputx.h"
#include "platform/content/Register.h"
#include "platform/content/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "presentation/CameraUtilities.h"
#include "simulation/OptionalSingleton.h"
#include "ui/Fader.h"

namespace cs {

CS_REGISTER_COMPONENT(VSManager)

void VSManager::Describe(Fields<VSManager>& f) { f.Add("cameraTransforms", &VSManager::cameraTransforms); }

void VSManager::Start() {
    if (Camera* main = Camera::main()) main->fieldOfView = 45.0f;
    StartRoutine("PanHelper", PanHelper());
    StartRoutine("InputHelper", InputHelper());
}

// Both routines lead to the same scene; the first to get there loads it once.
void VSManager::LoadGame() {
    if (loading_) return;
    loading_ = true;
    SceneManager::Get().LoadScene("Game");
}

Routine VSManager::PanHelper() {
    if (Fader* fader = OptionalSingleton<Fader>()) fader->Show();
    if (cameraTransforms.size() >= 2 && cameraTransforms[0] && cameraTransforms[1])
        CameraUtilities::PanCamera(cameraTransforms[0].get(), cameraTransforms[1].get(), 3.0f, false,
                                   Vector3InterpolationFunction::Lerp);
    // As long as the pan, and it runs even when the poses are missing, so the scene moves on
    // without any input.
    co_await WaitForSeconds(3.0f);
    LoadGame();
}

Routine VSManager::InputHelper() {
    co_await WaitUntil([] { return Inputx::InputDown() || Input::anyKeyDown(); });
    LoadGame();
}

}  // namespace cs
