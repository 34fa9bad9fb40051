/*
 * A routine waits for a press, casts a ray from the pointer and sets clicking when it hits this
 * object; Update then carries the object under the pointer until the release clears the flag.
 */
#include "players/Grabbable.h"

#include "foundation/Inputx.h"
#include "platform/content/Register.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace cs {

CS_REGISTER_COMPONENT(Grabbable)

void Grabbable::Start() { StartRoutine("HandleInput", HandleInput()); }

Routine Grabbable::HandleInput() {
    if (GameObject* cam = GameObject::FindWithTag("MainCamera")) mainCamera = cam->GetComponent<Camera>();
    for (;;) {
        while (!Inputx::InputDown()) co_await NextFrame{};
        RaycastHit hit;
        const Camera* cam = mainCamera.get();
        // The mask holds just this object's layer, so things on other layers do not block the ray.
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
    }
}

void Grabbable::Update() {
    const Camera* cam = mainCamera.get();
    if (!clicking || !cam) return;
    const Vector3 at = Inputx::InputPosition(0);
    // The drag depth is 4% of the clip range: planes at 1 and 101 give 4.
    const float depth = (cam->farClipPlane - cam->nearClipPlane) * 0.04f;
    transform()->SetPosition(cam->ScreenToWorldPoint({at.x, at.y, depth}));
    // Clears the speed gathered from gravity or collisions, so it does not build up during the
    // drag.
    if (Rigidbody* rb = GetComponent<Rigidbody>()) rb->SetVelocity(Vector3::zero());
}

void Grabbable::InputDown() { clicking = true; }

void Grabbable::InputUp(bool) {
    clicking = false;
    BroadcastMessage("ClickedButton", {}, SendMessageOptions::DontRequireReceiver);
}

}  // namespace cs
