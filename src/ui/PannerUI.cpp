#include "ui/PannerUI.h"

#include "foundation/Inputx.h"
#include "platform/content/Register.h"
#include "platform/render/Camera.h"
#include "simulation/Court.h"

namespace cs {

CS_REGISTER_COMPONENT(PannerUI)

void PannerUI::Awake() { Show(); }  // the button's own creation steps do not run

void PannerUI::Start() {
    // Routines start once the component is live, which it is not yet during its creation hook.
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
