/*
 * Keeps a held ball in its owner's hand and its shadow on the floor below. Awake takes the ball
 * from the same object; LateUpdate then copies the hand's pose and casts a ray down to place, turn
 * and fade the shadow. DelayVisibilty pauses only the copying of the hand, so the shadow still
 * follows the ball.
 */
#include "menus/TitleBall.h"

#include "platform/content/Register.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "players/Player.h"
#include "simulation/Ball.h"

namespace cs {

CS_REGISTER_COMPONENT(TitleBall)

namespace {
constexpr int kFloorLayer = 10;
}

void TitleBall::Awake() {
    ball = GetComponent<cs::Ball>();
    gameObject()->SetTag("Untagged");
}

void TitleBall::LateUpdate() {
    cs::Ball* b = ball.get();
    if (!b) return;
    if (!delayVisibility)
        if (Player* owner = b->Owner())
            if (Transform* hand = owner->BallTransform()) {
                transform()->SetPosition(hand->position());
                transform()->SetRotation(hand->rotation());
            }
    GameObject* shadow = b->shadowTransform.get();
    RaycastHit hit;
    // The mask 1 << 10 lets the ray hit the floor layer alone. On a miss the shadow stays where it
    // was.
    if (!shadow || !Physics::Raycast(transform()->position(), Vector3{0, -1, 0}, hit, Mathf::Infinity, 1 << kFloorLayer))
        return;
    shadow->transform()->SetPosition(hit.point + Vector3{0, 0.1f, 0});
    const Quaternion facing = Quaternion::LookRotation(hit.normal);
    shadow->transform()->SetRotation(facing * Quaternion::AngleAxis(90.0f, Vector3{1, 0, 0}));
    // At height -1 the fade is 5 / 10, so the shadow is half transparent.
    const float fade = Mathf::InverseLerp(-6.0f, 4.0f, transform()->position().y);  // white low, clear high
    if (Renderer* r = shadow->GetComponent<Renderer>())
        if (Material* m = r->material()) m->SetColor(Color::Lerp({1, 1, 1, 1}, {1, 1, 1, 0}, fade));
}

void TitleBall::DelayVisibilty() { StartRoutine("DelayHelper", DelayHelper()); }

Routine TitleBall::DelayHelper() {
    delayVisibility = true;
    co_await NextFrame{};
    co_await NextFrame{};
    delayVisibility = false;
}

}  // namespace cs
