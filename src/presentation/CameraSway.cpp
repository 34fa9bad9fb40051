/*
 * Sways the camera in endless legs, each a timed turn from the current rotation to a random one
 * near rest. Awake records the rest rotation, Begin starts the loop, and SwayCamera waits for one
 * RotateCamera leg before it draws the next target. Targets build on the rest rotation, not on the
 * last target, so the sway cannot wander off.
 */
#include "presentation/CameraSway.h"

#include "platform/content/Register.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace cs {

CS_REGISTER_COMPONENT(CameraSway)

void CameraSway::Describe(Fields<CameraSway>& f) {
    f.Add("maxAngleOffset", &CameraSway::maxAngleOffset).Add("swayLength", &CameraSway::swayLength);
}

void CameraSway::Awake() { SetDefaultOrientation(transform()); }

void CameraSway::SetDefaultOrientation(Transform* dTrans) {
    if (dTrans) originalRotation = dTrans->localRotation();
}

void CameraSway::Begin() { StartRoutine("SwayCamera", SwayCamera()); }

void CameraSway::Stop() {
    // The routines go first, so that none writes a rotation after rest is restored.
    StopAllRoutines();
    transform()->SetLocalRotation(originalRotation);
}

Routine CameraSway::SwayCamera() {
    for (;;) {
        const Quaternion target = originalRotation *
                                  Quaternion::AngleAxis(Random::Range(-maxAngleOffset, maxAngleOffset), originalUp) *
                                  Quaternion::AngleAxis(Random::Range(-maxAngleOffset, maxAngleOffset), originalRight);
        RoutineHandle leg = StartRoutine("RotateCamera", RotateCamera(transform()->localRotation(), target));
        // A leg of no length ends inside the call; wait a frame so the loop cannot spin within one.
        if (leg.done())
            co_await NextFrame{};
        else
            co_await leg;
    }
}

Routine CameraSway::RotateCamera(Quaternion start, Quaternion end) {
    // Copied, so a change of swayLength applies from the next leg on.
    const float length = swayLength;
    float timer = 0.0f;
    for (;;) {
        // Tested before the division below, so a zero length goes straight to end without dividing
        // by zero.
        if (timer >= length) {
            transform()->SetLocalRotation(end);
            co_return;
        }
        transform()->SetLocalRotation(Quaternion::Slerp(start, end, timer / length));
        timer += Time::deltaTime;
        co_await NextFrame{};
    }
}

}  // namespace cs
