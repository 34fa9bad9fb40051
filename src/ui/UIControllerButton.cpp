#include "ui/UIControllerButton.h"

#include "platform/content/Register.h"
#include "platform/core/Time.h"
#include "platform/core/WorldStatic.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace cs {

CS_REGISTER_COMPONENT(UIControllerButton)

namespace {
/// What each touch's ray met on the buttons' layer this frame: every button of the controls asks for
/// every touch, and one ray a touch and frame answers them all.
struct ButtonRays {
    static constexpr int kKept = 4;  ///< touches answered from here; more take a ray each
    int frame = -1;
    const Camera* camera = nullptr;
    int count = 0;
    Vector2 screens[kKept];
    const GameObject* met[kKept];
};
constexpr WorldStatic<ButtonRays> buttonRays{};

const GameObject* CastButtonRay(const Camera& cam, Vector2 screen) {
    RaycastHit hit;
    const Ray ray = cam.ScreenPointToRay({screen.x, screen.y, 0.0f});
    if (!Physics::Raycast(ray, hit, Mathf::Infinity, 1 << UIControllerButton::kLayer)) return nullptr;
    const Collider* c = hit.collider.get();
    return c ? c->gameObject() : nullptr;
}

/// The object on the buttons' layer under the screen point, one ray a point and frame. An answer
/// kept from this frame still syncs the moved transforms into Bullet as its ray did, so the world
/// steps from the same broadphase.
const GameObject* ButtonObjectAt(const Camera& cam, Vector2 screen) {
    ButtonRays& rays = buttonRays.value();
    const int frame = Time::frameCount;
    if (rays.frame != frame || rays.camera != &cam) rays = {frame, &cam, 0, {}, {}};
    for (int i = 0; i < rays.count; ++i)
        if (rays.screens[i] == screen) {
            Physics::SyncTransforms();
            return rays.met[i];
        }
    const GameObject* met = CastButtonRay(cam, screen);
    if (rays.count < ButtonRays::kKept) {
        rays.screens[rays.count] = screen;
        rays.met[rays.count++] = met;
    }
    return met;
}
}  // namespace

void UIControllerButton::Describe(Fields<UIControllerButton>& f) {
    f.Add("downEvent", &UIControllerButton::downEvent).Add("upEvent", &UIControllerButton::upEvent);
}

void UIControllerButton::Awake() {
    rend = GetComponent<Renderer>();
    controllerCamera = GetComponentUpwards<Camera>();
    buttonRays.value();  // the world's slot made at load, not at the first touch in play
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
    return cam && ButtonObjectAt(*cam, screen) == gameObject();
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
