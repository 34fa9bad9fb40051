#pragma once
// The first title launch of a run pans the camera in from a start view; a tap skips the pan.
#include "support/Pointer.h"
#include "support/TestWorld.h"

namespace cs::test {

/// Runs the launch up to its pan (0.7 s quiet, 1 s black), taps past it and lets the main menu show
/// and its buttons listen (0.25 s, then 0.2 s).
inline void LaunchPastTitlePan(TestWorld& world) {
    world.StepSeconds(1.8f);
    const Vector2 corner{2.0f, 2.0f};
    world.In([&] { Pointer::Press(corner); });
    world.Step();
    world.In([&] { Pointer::Release(corner); });
    world.Step();
    world.StepSeconds(0.5f);
}

}  // namespace cs::test
