/*
 * Looks up the camera on enabling and re-aims the object from LateUpdate, with the virtual Target
 * choosing the point to look at.
 */
#include "foundation/Billboard.h"

#include "platform/content/Register.h"
#include "platform/core/GameObject.h"

namespace cs {

CS_REGISTER_COMPONENT(Billboard)
CS_REGISTER_COMPONENT(BillboardOnY)

void Billboard::Describe(Fields<Billboard>& f) { f.Add("rotOffset", &Billboard::rotOffset); }

// With no tagged camera the reference is null and FaceCamera does nothing until a later enable
// finds one.
void Billboard::OnEnable() {
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    mcamera = cam ? cam->transform() : nullptr;
}

void Billboard::FaceCamera() {
    Transform* cam = mcamera.get();
    if (!cam) return;
    // LookAt sets the rotation afresh, so rotOffset does not build up over frames.
    transform()->LookAt(Target(cam->position()));
    transform()->Rotate(rotOffset, Space::Self);
}

// Using the object's own height keeps the look direction level.
Vector3 BillboardOnY::Target(const Vector3& cameraPosition) const {
    return {cameraPosition.x, transform()->position().y, cameraPosition.z};
}

}  // namespace cs
