#include "ui/UIControllerButton.h"

#include "platform/content/Register.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace cs {

CS_REGISTER_COMPONENT(UIControllerButton)

void UIControllerButton::Describe(Fields<UIControllerButton>& f) {
    f.Add("downEvent", &UIControllerButton::downEvent).Add("upEvent", &UIControllerButton::upEvent);
}

void UIControllerButton::Awake() {
    rend = GetComponent<Renderer>();
    controllerCamera = GetComponentUpwards<Camera>();
    // The button's own material, which its colours change: made now rather than at a first press in play.
    if (Renderer* r = rend.get()) r->material();
}

void UIControllerButton::SetColor(const Color& c) {
    if (Renderer* r = rend.get()) r->material()->SetColor(c);
}

void UIControllerButton::EnsureInputRoutine() {
    if (RunningRoutineCount("InputHelper") == 0) StartRoutine("InputHelper", InputHelper());
}

void UIControllerButton::Show() {
    if (Renderer* r = rend.get()) r->SetEnabled(true);
    EnsureInputRoutine();
    visible = true;
}

void UIControllerButton::Hide() {
    if (Renderer* r = rend.get()) r->SetEnabled(false);
    EnsureInputRoutine();
    visible = false;
}

void UIControllerButton::Enable() {
    if (acceptsInput) return;
    acceptsInput = true;
    SetColor({1, 1, 1, 1});
}

void UIControllerButton::Disable() {
    if (!acceptsInput) return;
    acceptsInput = false;
    SetColor({1, 1, 1, 0.5f});
}

bool UIControllerButton::TouchIsOnButton(Vector2 screen) const {
    const Camera* cam = controllerCamera.get();
    if (!cam) return false;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay({screen.x, screen.y, 0.0f}), hit, Mathf::Infinity, 1 << kLayer))
        return false;
    const Collider* c = hit.collider.get();
    return c && c->gameObject() == gameObject();
}

UIControllerButton::Phase UIControllerButton::Evaluate() {
    const Touch* on = nullptr;
    for (const Touch& t : Input::touches())
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled && TouchIsOnButton(t.position)) {
            on = &t;
            break;
        }
    if (!clicking && on && on->phase == TouchPhase::Began) {
        OnDown();
        return Phase::Tracking;
    }
    if (clicking && !on) {
        OnUp();
        return Phase::Released;
    }
    return Phase::Tracking;
}

Routine UIControllerButton::InputHelper() {
    Phase phase = Phase::Idle;
    for (;;) {
        if (Input::touchCount() == 0) {
            if (phase == Phase::Tracking && clicking) OnUp();
            phase = phase == Phase::Tracking ? Phase::Released : Phase::Idle;
        } else {
            phase = Evaluate();
        }
        co_await NextFrame{};
    }
}

void UIControllerButton::OnDown() {
    if (!acceptsInput || clicking) return;
    SetColor(downEvent.color);
    clicking = true;
    if (GameObject* target = downEvent.target.get())
        ::cs::SendMessage(target, downEvent.message, SendMessageOptions::DontRequireReceiver);
}

void UIControllerButton::OnUp() {
    if (!clicking) return;
    // A press that ends while the button is off still ends (without its message), so the button
    // never stays pressed and the next touch can press it again.
    clicking = false;
    if (!acceptsInput) return;
    SetColor(upEvent.color);
    if (GameObject* target = upEvent.target.get())
        ::cs::SendMessage(target, upEvent.message, SendMessageOptions::DontRequireReceiver);
}

}  // namespace cs
