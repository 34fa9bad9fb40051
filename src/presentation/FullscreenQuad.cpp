/*
 * On waking, scales the object from the aspect of the camera tagged UICamera.
 */
#include "presentation/FullscreenQuad.h"

#include "platform/content/Register.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace cs {

CS_REGISTER_COMPONENT(FullscreenQuad)

void FullscreenQuad::Awake() {
    GameObject* ui = GameObject::FindWithTag("UICamera");
    Camera* cam = ui ? ui->GetComponent<Camera>() : nullptr;
    if (!cam) {
        Log::Error("FullscreenQuad: there is no camera tagged UICamera");
        return;
    }
    const float a = cam->aspect();
    // Aspect 1.775 gives a scale of (1.775, 1) and aspect 1.5 gives (1.5, 0.845): x over y stays
    // 1.775.
    transform()->SetLocalScale({a, a / 1.775f, 1});
}

}  // namespace cs
