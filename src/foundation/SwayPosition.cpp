/*
 * Moves an object along a path worked out afresh from scene time each frame, so it keeps no state
 * and gathers no drift.
 */
#include "foundation/SwayPosition.h"

#include "foundation/Mathfx.h"
#include "platform/content/Register.h"
#include "platform/core/Time.h"

namespace cs {

CS_REGISTER_COMPONENT(SwayPosition)

namespace {
/// Scaled time since the current scene was loaded.
float SwayPositionSceneTime() { return static_cast<float>(Time::timeSinceLevelLoad); }
}  // namespace

void SwayPosition::Describe(Fields<SwayPosition>& f) {
    f.Add("xRange", &SwayPosition::xRange)
        .Add("yRange", &SwayPosition::yRange)
        .Add("zRange", &SwayPosition::zRange)
        .Add("speed", &SwayPosition::speed);
}

void SwayPosition::Update() {
    const float t = Mathfx::Triangle(SwayPositionSceneTime() * speed);
    // This replaces the whole local position, so an offset placed on the object is lost. The
    // defaults sway x between -0.3 and 0.3 and give y and z a zero range.
    transform()->SetLocalPosition(
        {Mathfx::Hermite(-xRange, xRange, t), Mathfx::Hermite(-yRange, yRange, t), Mathfx::Hermite(-zRange, zRange, t)});
}

}  // namespace cs
