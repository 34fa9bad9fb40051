#include "presentation/LightBurst.h"

#include "platform/content/Register.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace cs {

CS_REGISTER_COMPONENT(LightBurst)

void LightBurst::OnEnable() {
    startScale = transform()->localScale();
    mainCamera = Camera::main();
}

void LightBurst::LateUpdate() {
    Camera* cam = mainCamera.get();
    if (!cam) return;
    float d = Vector3::Dot(-transform()->forward(), cam->transform()->forward());
    float t = Mathf::InverseLerp(0.5f, 0.0f, d);
    // A glow held at its full or no size keeps its pose, and its children theirs, untouched.
    const Vector3 scale = startScale * (t * 1.15f);
    if (!(scale == transform()->localScale())) transform()->SetLocalScale(scale);
}

}  // namespace cs
