#include "players/Joystick.h"

#include "foundation/CloudPrefs.h"
#include "foundation/Inputx.h"
#include "foundation/Vector3x.h"
#include "modes/Tutorial.h"
#include "platform/content/Register.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "presentation/GameCamera.h"
#include "simulation/OptionalSingleton.h"

namespace cs {

CS_REGISTER_COMPONENT(Joystick)

namespace {
/// A dialog or the reward screen holds the camera rig's input blocker on (no rig: never blocked).
bool InputBlocked() {
    GameCamera* rig = OptionalSingleton<GameCamera>();
    const Collider* blocker = rig ? rig->inputBlocker.get() : nullptr;
    return blocker && blocker->enabled();
}
}  // namespace

void Joystick::Describe(Fields<Joystick>& f) {
    f.Add("maxRadius", &Joystick::maxRadius).Add("stick", &Joystick::stick).Add("background", &Joystick::background);
}

void Joystick::Awake() {
    floatJoystick = CloudPrefs::GetInt("FloatJoystick", 0) == 1;
    Transform* parent = transform()->parent();
    Transform* grand = parent ? parent->parent() : nullptr;
    controllerCamera = grand ? grand->gameObject()->GetComponent<Camera>() : nullptr;
    if (Transform* s = stick.get()) {
        stickRenderer = s->gameObject()->GetComponent<Renderer>();
        startPos = s->position();
        startLocalPos = s->localPosition();
        restHeight_ = startPos.y;
    }
    if (Transform* b = background.get()) backgroundRenderer = b->gameObject()->GetComponent<Renderer>();
    inputValue = {0.0f, 0.0f};
}

void Joystick::SetRenderers(bool on) {
    if (Renderer* r = stickRenderer.get()) r->SetEnabled(on);
    if (Renderer* r = backgroundRenderer.get()) r->SetEnabled(on);
}

void Joystick::Show() {
    if (active) return;
    StartRoutine("HandleTouchInput", HandleTouchInput());
    SetRenderers(true);
    if (Transform* s = stick.get())
        if (Collider* c = s->gameObject()->GetComponent<Collider>()) c->SetEnabled(true);
    active = true;
    if (Transform* s = stick.get()) s->SetLocalPosition(startLocalPos);
    if (Transform* b = background.get()) b->SetLocalPosition(startLocalPos + Vector3{0.0f, 0.0f, 0.2f});
}

void Joystick::Hide() {
    if (!active) return;
    StopRoutine("HandleTouchInput");
    StopRoutine("HandleKeyInput");
    StopRoutine("BobbleHelper");
    if (Transform* s = stick.get())
        if (Collider* c = s->gameObject()->GetComponent<Collider>()) c->SetEnabled(false);
    SetRenderers(false);
    inputDown = false;
    active = false;
    if (!floatJoystick) startPos = RestPosition();
    if (Transform* s = stick.get()) s->SetPosition(startPos);
    inputValue = {0.0f, 0.0f};
}

void Joystick::Update() {
    if (active && floatJoystick) SetRenderers(inputDown);
}

void Joystick::SetFloating(bool value) {
    floatJoystick = value;
    if (!value) {
        if (Transform* s = stick.get()) {
            // The new resting place is as far above or below the old one as it is now: the controls
            // may be lowered (on the title), and the centre is where the knob rests with them up.
            Transform* parent = s->parent();
            const float oldRest = parent ? parent->TransformPoint(startLocalPos).y : s->position().y;
            s->SetLocalPosition({0.0f, 0.0f, 0.0f});
            const Vector3 now = s->position();
            restHeight_ = parent ? restHeight_ + (now.y - oldRest) : now.y;
            startPos = {now.x, restHeight_, now.z};
            startLocalPos = s->localPosition();
        }
        if (Transform* b = background.get()) b->SetLocalPosition({0.0f, 0.0f, 0.2f});
    }
    CloudPrefs::SetInt("FloatJoystick", value ? 1 : 0);
}

// Where the knob rests now. Layout anchors move the joystick sideways when the window changes shape;
// the controller's slide in and out moves it only up and down, and the centre keeps its height.
Vector3 Joystick::RestPosition() const {
    Transform* s = stick.get();
    Transform* parent = s ? s->parent() : nullptr;
    if (!parent) return startPos;
    return {parent->TransformPoint(startLocalPos).x, restHeight_, startPos.z};
}

Vector3 Joystick::WorldPoint(Vector2 screen) const {
    const Camera* cam = controllerCamera.get();
    if (!cam) return {screen.x, screen.y, startPos.z};
    const Vector3 camPos = cam->transform()->position();
    const float depth = Vector3::Dot(startPos - camPos, cam->transform()->forward());
    Vector3 p = cam->ScreenToWorldPoint({screen.x, screen.y, depth});
    p.z = startPos.z;
    return p;
}

Vector2 Joystick::KeyFingerCentre() {
    const Vector2 f = VirtualFingers::layout->joystickCentre;
    return {f.x * static_cast<float>(Screen::width), f.y * static_cast<float>(Screen::height)};
}

bool Joystick::Steer() {
    const float limitX = 0.6f * static_cast<float>(Screen::width);
    for (const Touch& t : Input::touches()) {
        if (t.position.x >= limitX) continue;
        steeredByKeys = t.fingerId == VirtualFingers::kJoystickFinger;
        // A fixed stick stays on its anchor, also when the window changes shape while it is held.
        if (!floatJoystick) startPos = RestPosition();
        const Vector3 p = WorldPoint(t.position);
        // The keys' finger went down on the layout's centre and leans from there, also when it was
        // already leaning as the stick took it up.
        if (!inputDown && floatJoystick)
            startPos = steeredByKeys ? WorldPoint(KeyFingerCentre()) : p;
        const Vector3 offset = p - startPos;
        const float reach = std::min(offset.magnitude(), maxRadius);
        if (Transform* s = stick.get()) s->SetPosition(startPos + offset.normalized() * reach);
        if (Transform* b = background.get()) b->SetPosition(startPos + Vector3{0.0f, 0.0f, 0.2f});
        inputValue = {Mathf::Clamp(offset.x, -maxRadius, maxRadius) / maxRadius,
                      Mathf::Clamp(offset.y, -maxRadius, maxRadius) / maxRadius};
        inputDown = true;
        return true;
    }
    return false;
}

Routine Joystick::HandleTouchInput() {
    while (Tutorial::Showing()) co_await NextFrame{};
    for (;;) {
        inputValue = {0.0f, 0.0f};
        // Touches count beside the pointer: on a desktop the keys and the game pad hold fingers too.
        // No steering begins under an open dialog or a tutorial tip (the tutorial shows the stick just
        // before its first tip, whose continue button lies in the stick's corner); a press already
        // being tracked goes on.
        while ((!Inputx::InputDown() && Input::touchCount() == 0) || InputBlocked() || Tutorial::Showing())
            co_await NextFrame{};
        // The movement keys' finger counts however long it has been down: a key held while the stick
        // was hidden, under a dialog or a tip steers as soon as the stick takes input again.
        bool counts = false;
        const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
        for (const Touch& t : Input::touches()) {
            const bool keys = t.fingerId == VirtualFingers::kJoystickFinger && t.phase != TouchPhase::Ended &&
                              t.phase != TouchPhase::Canceled;
            if ((keys || t.phase == TouchPhase::Began) && t.position.x < 0.35f * w && t.position.y < 0.5f * h) counts = true;
        }
        bool armed = false;
        while (counts && Steer()) {
            armed = true;
            co_await NextFrame{};
        }
        inputValue = {0.0f, 0.0f};
        inputDown = false;
        if (armed) {
            StopRoutine("BobbleHelper");
            StartRoutine("BobbleHelper", BobbleHelper());
        }
        co_await NextFrame{};
    }
}

Routine Joystick::BobbleHelper() {
    Transform* s = stick.get();
    if (!s) co_return;
    const Vector3 from = s->position();
    float timer = 0.0f;
    while (timer < 0.2f) {
        s->SetPosition(Vector3x::Berp(from, startPos, timer / 0.2f));
        co_await NextFrame{};
        timer += Time::deltaTime;
    }
    s->SetPosition(startPos);
}

}  // namespace cs
