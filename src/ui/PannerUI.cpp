#include "ui/PannerUI.h"

#include "foundation/Inputx.h"
#include "platform/content/Register.h"
#include "platform/render/Camera.h"
#include "simulation/Court.h"

namespace cs {

CS_REGISTER_COMPONENT(PannerUI)

// Visible from creation; the button's own creation steps (keeping the renderer) do not run. The
// input routine starts at the start step: routines cannot start before the component is live.
void PannerUI::Awake() {
    SwitchSubtree(true);
    visible_ = true;
    BroadcastMessage("ShowButton", {}, SendMessageOptions::DontRequireReceiver);
}

void PannerUI::Start() {
    if (visible_ && acceptsInput_ && RunningRoutineCount("HandleInput") == 0)
        StartRoutine("HandleInput", HandleInput());
    raycastCamera_ = TaggedCamera("UICamera");
    Court* court = Court::current();
    cameraViewTransform = court ? court->CameraView("Customize View") : nullptr;
    if (cameraViewTransform) cameraStartPos = cameraViewTransform->position();
}

void PannerUI::InputDown() {
    if (clicking) return;
    UIButton::InputDown();
    inputStartPos = Inputx::InputPosition(0);
}

void PannerUI::Update() {
    Camera* camera = raycastCamera_.get();
    if (!clicking || !camera || !cameraViewTransform) return;
    const Vector3 moved = camera->worldToCameraMatrix().MultiplyPoint3x4(Inputx::InputPosition(0) - inputStartPos);
    cameraViewTransform->SetPosition(cameraStartPos + Vector3(0.0f, moved.y * -0.02f, 0.0f));
}

}  // namespace cs
