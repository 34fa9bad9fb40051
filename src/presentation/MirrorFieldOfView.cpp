/*
 * Copies the main camera's field of view to this object's camera late in each frame, looking the
 * main camera up again whenever the held reference is empty.
 */
#include "presentation/MirrorFieldOfView.h"

#include "platform/content/Register.h"

namespace cs {

CS_REGISTER_COMPONENT(MirrorFieldOfView)

void MirrorFieldOfView::Awake() {
    connectedCamera = GetComponent<Camera>();
    mainCamera = Camera::main();
}

void MirrorFieldOfView::LateUpdate() {
    Camera* own = connectedCamera.get();
    Camera* main = mainCamera.get();
    if (!main) mainCamera = main = Camera::main();  // the main camera may wake after this object
    // Writes only on a difference.
    if (own && main && own->fieldOfView != main->fieldOfView) own->fieldOfView = main->fieldOfView;
}

}  // namespace cs
