/*
 * Turns an object a little each frame and reverses when an enabled axis has strayed past maxAngle
 * from the angles captured in Awake.
 */
#include "foundation/Rotator.h"

#include <cmath>

#include "platform/content/Register.h"
#include "platform/core/Time.h"

namespace cs {

CS_REGISTER_COMPONENT(Rotator)

void Rotator::Describe(Fields<Rotator>& f) {
    f.Add("maxAngle", &Rotator::maxAngle)
        .Add("speed", &Rotator::speed)
        .Add("rotateXAxis", &Rotator::rotateXAxis)
        .Add("rotateYAxis", &Rotator::rotateYAxis)
        .Add("rotateZAxis", &Rotator::rotateZAxis);
}

void Rotator::Awake() { startRot = transform()->localEulerAngles(); }

void Rotator::Update() {
    const Vector3 current = transform()->localEulerAngles();
    const bool axes[3] = {rotateXAxis, rotateYAxis, rotateZAxis};
    for (int a = 0; a < 3; ++a) {
        if (!axes[a]) continue;
        // The difference is taken the short way round: from 350 to 5 degrees is 15, not -345.
        const float d = Mathf::DeltaAngle(startRot[a], current[a]);
        // Forcing the sign instead of flipping it keeps the object turning back even if it is
        // still past the limit next frame. All the axes share this one speed.
        if (d > maxAngle) speed = -std::fabs(speed);
        if (d < -maxAngle) speed = std::fabs(speed);
    }
    const float step = speed * Time::deltaTime;
    transform()->Rotate({rotateXAxis ? step : 0.0f, rotateYAxis ? step : 0.0f, rotateZAxis ? step : 0.0f}, Space::Self);
}

}  // namespace cs
