#pragma once
// The first title launch of a run pans the camera in from a start view; a tap skips the pan.
#include "foundation/CloudPrefs.h"
#include "presentation/GameCamera.h"
#include "simulation/OptionalSingleton.h"
#include "support/Pointer.h"
#include "support/TestWorld.h"

namespace cs::test {

/// Runs the launch up to its pan (0.7 s quiet, 1 s black; after a wipe out of another game, a moment
/// more), taps past it and lets the main menu show and its buttons listen (0.25 s, then 0.2 s).
inline void LaunchPastTitlePan(TestWorld& world) {
    world.StepSeconds(1.8f);
    world.StepUntil([] {
        GameCamera* camera = OptionalSingleton<GameCamera>();
        return camera && camera->GetState() == GameCamera::State::Action;
    }, 1.0f);
    const Vector2 corner{2.0f, 2.0f};
    world.In([&] { Pointer::Press(corner); });
    world.Step();
    world.In([&] { Pointer::Release(corner); });
    world.Step();
    world.StepSeconds(0.5f);
}

/// The run's start scene, then the title past its first launch's pan (the tutorial counted as done);
/// with launchSeconds >= 0 only that long into the launch instead.
inline bool OpenTitleScene(TestWorld& world, float launchSeconds = -1.0f) {
    world.In([] { CloudPrefs::SetInt("FinishedTutorial", 1); });
    if (!world.Load("Start")) return false;
    world.Step();
    if (!world.Load("Hangar")) return false;
    if (launchSeconds >= 0.0f)
        world.StepSeconds(launchSeconds);
    else
        LaunchPastTitlePan(world);
    return true;
}

/// The same, with the Hotspots guidance counted as seen too (a Hotspots game starts at once).
inline bool OpenTitleSceneForHotspots(TestWorld& world, float launchSeconds = -1.0f) {
    world.In([] { CloudPrefs::SetInt("FinishedHotspotsTutorial", 1); });
    return OpenTitleScene(world, launchSeconds);
}

}  // namespace cs::test
