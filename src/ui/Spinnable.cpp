/*
 * Turns an object about the vertical axis while a press that began on it is held. The InputHelper
 * routine waits for presses, casts a ray to learn whether this object was hit, and sets or clears
 * clicking through InputDown and InputUp. Update reads that flag and does the turning.
 */
#include "ui/Spinnable.h"

#include "foundation/Inputx.h"
#include "platform/content/Register.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "ui/DialogManager.h"

namespace cs {

CS_REGISTER_COMPONENT(Spinnable)

void Spinnable::OnEnable() { StartRoutine("InputHelper", InputHelper()); }

Routine Spinnable::InputHelper() {
    GameObject* camObject = GameObject::FindWithTag("MainCamera");
    Camera* cam = camObject ? camObject->GetComponent<Camera>() : nullptr;
    for (;;) {
        while (!Inputx::InputDown()) co_await NextFrame{};
        // A dialog takes the pointer: nothing under it turns.
        if (DialogManager::Exists() && DialogManager::i()->Visible()) {
            // The pointer is still down here, so looping back without this yield would never leave
            // the frame.
            co_await NextFrame{};
            continue;
        }
        RaycastHit hit;
        // The mask lets the ray meet only colliders on this object's own layer, so other layers
        // cannot block it.
        if (cam && Physics::Raycast(cam->ScreenPointToRay(Inputx::InputPosition(0)), hit, Mathf::Infinity,
                                    1 << gameObject()->layer()) &&
            Inputx::InputDownStart(0)) {
            if (hit.collider && hit.collider->gameObject() == gameObject())
                InputDown();
            else if (clicking)
                InputUp(false);
        }
        while (Inputx::InputDown()) co_await NextFrame{};
        if (clicking) InputUp(true);
        co_await NextFrame{};
    }
}

void Spinnable::InputDown() {
    clicking = true;
    inputStartPos = Inputx::InputPosition(0);
    startRot = transform()->eulerAngles();
}

void Spinnable::Update() {
    if (!clicking || !Inputx::InputDown()) return;
    const float dx = Inputx::InputPosition(0).x - inputStartPos.x;
    // The angle is measured from the press, not from the last frame: a dx of 100 gives startRot.y
    // minus 40 degrees. Rotation about x and z is set to 0.
    transform()->SetRotation(Quaternion::Euler({0.0f, startRot.y - dx * 0.4f, 0.0f}));
}

void Spinnable::InputUp(bool finished) {
    clicking = false;
    BroadcastMessage("ClickedButton", MessageArg(finished), SendMessageOptions::DontRequireReceiver);
}

}  // namespace cs
