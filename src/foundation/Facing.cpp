/*
 * Keeps objects facing the camera, at a fixed distance from another transform, or at one place.
 * Each component takes its reference when it is enabled and applies it in LateUpdate, so enabling
 * it again takes a new one.
 */
#include "foundation/Billboard.h"
#include "foundation/LockPosition.h"
#include "foundation/OffsetFromTransform.h"
#include "platform/content/Register.h"
#include "platform/core/GameObject.h"

namespace cs {

CS_REGISTER_COMPONENT(Billboard)
CS_REGISTER_COMPONENT(BillboardOnY)
CS_REGISTER_COMPONENT(OffsetFromTransform)
CS_REGISTER_COMPONENT(LockPosition)

void Billboard::Describe(Fields<Billboard>& f) { f.Add("rotOffset", &Billboard::rotOffset); }

// The camera is looked up only here; one tagged later is not noticed until the next enable.
void Billboard::OnEnable() {
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    mcamera = cam ? cam->transform() : nullptr;
}

void Billboard::LateUpdate() {
    Transform* cam = mcamera.get();
    if (!cam) return;
    transform()->LookAt(Target(cam->position()));
    // LookAt sets the rotation anew, so the offset has to be added after it on every frame.
    transform()->Rotate(rotOffset, Space::Self);
}

// Using the object's own height keeps the look direction level: a camera at (3, 5, 4) and an
// object at height 1 give (3, 1, 4).
Vector3 BillboardOnY::Target(const Vector3& cameraPosition) const {
    return {cameraPosition.x, transform()->position().y, cameraPosition.z};
}

void OffsetFromTransform::Describe(Fields<OffsetFromTransform>& f) {
    f.Add("parentTransform", &OffsetFromTransform::parentTransform)
        .Add("lookAtTarget", &OffsetFromTransform::lookAtTarget)
        .Add("offset", &OffsetFromTransform::offset);
}

void OffsetFromTransform::OnEnable() {
    // The offset is in world space, so turning the parent does not swing this object around it.
    if (Transform* p = parentTransform.get()) offsetPos = transform()->position() - p->position();
}

void OffsetFromTransform::LateUpdate() {
    if (Transform* p = parentTransform.get()) transform()->SetPosition(p->position() + offsetPos);
}

void LockPosition::OnEnable() { startPosition = transform()->position(); }
void LockPosition::LateUpdate() { transform()->SetPosition(startPosition); }

}  // namespace cs
