/*
 * Gives access to the scene's header while it is enabled and plays its entrance: a 1.5 s drop from
 * one unit above its place, a 0.2 s rest and a 1 s tilt towards 1.2 degrees.
 */
#include "ui/Header.h"

#include "foundation/Mathfx.h"
#include "platform/content/Register.h"
#include "ui/OneShotTween.h"
#include "ui/SceneInstance.h"

namespace cs {

CS_REGISTER_COMPONENT(Header)

Header* Header::i() { return SceneInstance<Header>::Get(); }
void Header::OnEnable() { SceneInstance<Header>::Set(this); }
void Header::OnDisable() { SceneInstance<Header>::Clear(this); }

void Header::Show() {
    UIScreen::Show();
    // Mid-drop the header is off its place: a second show drops onto the place the first one took.
    if (!dropping_) restLocalPos_ = transform()->localPosition();
    // Two drops at once would both write the position.
    StopRoutine("DropInHelper");
    StartRoutine("DropInHelper", DropInHelper());
}

Routine Header::DropInHelper() {
    dropping_ = true;
    const Vector3 end = restLocalPos_;
    const Vector3 start = end + Vector3(0.0f, 1.0f, 0.0f);
    for (float t = 0.0f; t < 1.5f; t += OneShotTween::GameStep()) {
        transform()->SetLocalPosition({start.x, Mathfx::Bounce(start.y, end.y, t / 1.5f), start.z});
        co_await NextFrame{};
    }
    // The loop ends without drawing its last point, so the exact place is set here.
    transform()->SetLocalPosition(end);
    // Cleared before the tilt: the position is final by now, so a show during the tilt may record
    // it.
    dropping_ = false;
    co_await WaitForSeconds(0.2f);
    for (float t = 0.0f; t < 1.0f; t += OneShotTween::GameStep()) {
        transform()->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, Mathfx::Berp(0.0f, 1.2f, t)));
        co_await NextFrame{};
    }
}

}  // namespace cs
