/*
 * Checks the camera's movements in a small rig scene: pans and zooms started through
 * CameraUtilities, and the shake, sway, tilt and mirrored-zoom components. A pan or zoom runs as a
 * routine that does its first step inside the starting call, so a test steps the world one frame
 * less than the time it wants to reach. While they run, the flags panning and zooming are set;
 * they are shared by all pans or zooms of one world, so the first to finish ends the others too.
 * Expected values are worked out from the easing formulas or from limits on the angle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "foundation/Mathfx.h"
#include "foundation/Vector3x.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "presentation/CameraAcceleratedTilt.h"
#include "presentation/CameraShake.h"
#include "presentation/CameraSway.h"
#include "presentation/CameraUtilities.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraRig : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Load("CameraRig"));
        world.Step();
    }
    Transform* T(const char* path) { return world.Find(path)->transform(); }
    Transform* Rig() { return T("Rig"); }
    Camera* Main() { return world.Find("Rig/Main Camera")->GetComponent<Camera>(); }
    /// Steps until the handle's routine has ended; returns the frames it took.
    int StepUntilDone(RoutineHandle h, int limit = 2000) {
        int frames = 0;
        // The limit turns a routine that never ends into a failed check instead of a test that
        // hangs; the caller then gets the limit back as the frame count.
        while (!h.done() && frames < limit) {
            world.Step();
            ++frames;
        }
        return frames;
    }
    TestWorld world;
};

TEST_F(CameraRig, HermitePanEasesInRealTimeWhilePausedAndEndsExactlyOnTheEndPose) {
    // Game time nearly stands still, so a pan that moves on at normal speed can only be using real
    // time.
    Time::timeScale = 0.001f;
    Transform *a = T("A"), *b = T("B");
    RoutineHandle pan = CameraUtilities::PanCamera(a, b, 1.0f, false, Vector3InterpolationFunction::Hermite);
    EXPECT_TRUE(CameraUtilities::panning);
    world.Step(29);  // the first step ran in the call: 30 real frames make half the length
    // Hermite easing at 0.5 gives 3 * 0.25 - 2 * 0.125 = 0.5, so halfway in time is also halfway
    // along the path.
    ExpectNear(Rig()->position(), Vector3x::Hermite(a->position(), b->position(), 0.5f));
    EXPECT_NEAR(Quaternion::Angle(Rig()->rotation(), Quaternion::Slerp(a->rotation(), b->rotation(), 0.5f)), 0, 0.05f);

    // Thirty frames are left of the sixty that make one second, with two to spare for rounding.
    EXPECT_LE(StepUntilDone(pan), 32);
    EXPECT_FALSE(CameraUtilities::panning);
    EXPECT_EQ(Rig()->position(), b->position());
    EXPECT_LT(Quaternion::Angle(Rig()->rotation(), b->rotation()), 1e-3f);
}

TEST_F(CameraRig, ZoomsFollowTheirEasingAndBerpOnlySetsTheEndValue) {
    struct Case {
        InterpolationFunction iFunc;
        float quarterWay;
    };
    // Values at a quarter of the length. Lerp gives 60 - 24 * 0.25 = 54. Hermite gives 3 * 0.0625
    // - 2 * 0.015625 = 0.15625 of the way, so 56.25. Berp leaves the view at 60 until the end.
    const Case cases[] = {
        {InterpolationFunction::Lerp, 54.0f},
        {InterpolationFunction::Hermite, 60.0f - 24.0f * 0.15625f},
        {InterpolationFunction::Berp, 60.0f},
    };
    Time::timeScale = 0.001f;
    for (const Case& c : cases) {
        Main()->fieldOfView = 60;
        RoutineHandle zoom = CameraUtilities::ZoomCamera(60, 36, 1.0f, c.iFunc);
        // With the step made in the call, 15 frames of 60 have run, a quarter of the second.
        world.Step(14);
        EXPECT_NEAR(Main()->fieldOfView, c.quarterWay, 1e-3f) << static_cast<int>(c.iFunc);
        StepUntilDone(zoom);
        EXPECT_EQ(Main()->fieldOfView, 36.0f);
        EXPECT_FALSE(CameraUtilities::zooming);
    }
}

TEST_F(CameraRig, ZeroLengthPanAndZoomFinishInTheCallingFrame) {
    RoutineHandle pan = CameraUtilities::PanCamera(T("A"), T("C"), 0, false);
    RoutineHandle zoom = CameraUtilities::ZoomCamera(60, 20, 0);
    // No step has been run since the calls: with zero length the whole routine finishes inside
    // them, and the end values are already set.
    EXPECT_TRUE(pan.done());
    EXPECT_TRUE(zoom.done());
    EXPECT_EQ(Rig()->position(), T("C")->position());
    EXPECT_EQ(Main()->fieldOfView, 20.0f);
    EXPECT_FALSE(CameraUtilities::panning);
    EXPECT_FALSE(CameraUtilities::zooming);
}

TEST_F(CameraRig, TheFirstPanOrZoomToFinishStopsTheOthersWhereTheyAre) {
    RoutineHandle shortPan = CameraUtilities::PanCamera(T("A"), T("B"), 0.5f, false);
    RoutineHandle longPan = CameraUtilities::PanCamera(T("A"), T("C"), 1.0f, false);
    // The zoom back after a score: a 0.6 s zoom and a 0.8 s zoom to the same value in one frame.
    RoutineHandle shortZoom = CameraUtilities::ZoomCamera(40, 60, 0.6f);
    RoutineHandle longZoom = CameraUtilities::ZoomCamera(40, 60, 0.8f);
    StepUntilDone(shortPan);
    EXPECT_TRUE(longPan.done());
    EXPECT_EQ(Rig()->position(), T("B")->position());  // the long pan wrote nothing after the short one ended
    // Brings the total to about one second, past both zooms at 0.6 and 0.8 s and to where the long
    // pan would have reached C had it kept running.
    world.Step(30);
    EXPECT_EQ(Rig()->position(), T("B")->position());
    EXPECT_TRUE(shortZoom.done());
    EXPECT_TRUE(longZoom.done());
    EXPECT_EQ(Main()->fieldOfView, 60.0f);
}

TEST_F(CameraRig, APanWithLiveEndsReachesAMovingAnchor) {
    struct Case {
        bool updateEnds;
        bool endsOnMovedAnchor;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        Transform* anchor = T("C");
        const Vector3 start = anchor->position();
        // Moves the rig away from where the previous case left it, so its position at the end is
        // the work of this pan.
        Rig()->SetPosition({});
        RoutineHandle pan = CameraUtilities::PanCamera(T("A"), anchor, 0.5f, c.updateEnds);
        // The anchor moves 10 * 0.5 = 5 units in the first ten frames and then rests for the
        // remainder of the 30-frame pan. With live ends the rig stops at the moved place, without
        // them at the place read at the start.
        for (int i = 0; i < 10; ++i) {
            anchor->SetPosition(anchor->position() + Vector3(0.5f, 0, 0));
            world.Step();
        }
        StepUntilDone(pan);
        EXPECT_EQ(Rig()->position(), c.endsOnMovedAnchor ? anchor->position() : start);
        // The anchor is a scene object that both cases use, so it is put back for the next one.
        anchor->SetPosition(start);
    }
}

TEST(CameraWorlds, APanEndingInOneWorldLeavesTheOtherWorldsPanRunning) {
    TestWorld a, b;
    ASSERT_TRUE(a.Load("CameraRig"));
    ASSERT_TRUE(b.Load("CameraRig"));
    // Started inside the world it belongs to: the panning flag is reached by a static name but
    // each world has its own value, which is also why it is read through In below.
    RoutineHandle inA = a.In([&] { return CameraUtilities::PanCamera(a.Find("A")->transform(), a.Find("B")->transform(), 0.1f, false); });
    RoutineHandle inB = b.In([&] { return CameraUtilities::PanCamera(b.Find("A")->transform(), b.Find("C")->transform(), 1.0f, false); });
    // Thirty frames are 0.5 s: well past the 0.1 s pan in the first world and half of the 1 s pan
    // in the second.
    for (int i = 0; i < 30; ++i) {
        a.Step();
        b.Step();
    }
    EXPECT_TRUE(a.In([&] { return inA.done() && !CameraUtilities::panning; }));
    EXPECT_TRUE(b.In([&] { return !inB.done() && CameraUtilities::panning; }));
    EXPECT_NE(b.Find("Rig")->transform()->position(), b.Find("A")->transform()->position());
}

TEST_F(CameraRig, AtTransformIsTrueWithinSquaredDistancePointOne) {
    GameObject* probe = GameObject::Create("Probe");
    const Vector3 cam = Main()->transform()->position();
    // The limit is on the squared distance: 0.31 squared is 0.0961, inside 0.1, while 0.32 squared
    // is 0.1024, outside it.
    probe->transform()->SetPosition(cam + Vector3(0.31f, 0, 0));
    EXPECT_TRUE(CameraUtilities::AtTransform(probe->transform()));
    probe->transform()->SetPosition(cam + Vector3(0, 0.32f, 0));
    EXPECT_FALSE(CameraUtilities::AtTransform(probe->transform()));
    EXPECT_FALSE(CameraUtilities::AtTransform(nullptr));
}

TEST_F(CameraRig, PansAndZoomsWithoutAMainCameraLogAndReturnNothing) {
    // With its component disabled the camera no longer counts as the main one. Both calls must
    // then return an invalid handle, leave the flag clear and log once each, hence the count of 2.
    Main()->SetEnabled(false);
    EXPECT_FALSE(CameraUtilities::PanCamera(T("A"), T("B"), 1, false).valid());
    EXPECT_FALSE(CameraUtilities::ZoomCamera(60, 30, 1).valid());
    EXPECT_FALSE(CameraUtilities::panning);
    EXPECT_EQ(world.log().Count("CameraUtilities: the main camera has no CameraUtilities"), 2);
}

TEST_F(CameraRig, ShakeSwingsWithinItsRangeDecaysToRestAndIgnoresNegativeAmounts) {
    CameraShake* shake = world.Find("Rig/Main Camera")->GetComponent<CameraShake>();
    Transform* cam = shake->transform();
    EXPECT_FALSE(shake->enabled());  // it starts with no magnitude and switched itself off
    const Quaternion rest = cam->localRotation();

    // A negative amount still switches the component on but adds nothing, so the next step finds
    // no strength and switches it off again.
    shake->Add(-3);
    EXPECT_TRUE(shake->enabled());
    EXPECT_EQ(shake->magnitude, 0.0f);
    world.Step();
    EXPECT_FALSE(shake->enabled());
    EXPECT_EQ(cam->localRotation(), rest);

    shake->Add(1);
    float largest = 0;
    int frames = 0;
    while (shake->enabled() && frames < 600) {
        // Read before the step, because the strength falls during it and the swing of this frame
        // may use the higher value.
        const float m = shake->magnitude;
        world.Step();
        ++frames;
        // The rotation relative to rest, so the limit holds whatever way the camera was facing.
        const Quaternion delta = rest.inverse() * cam->localRotation();
        largest = std::max(largest, Quaternion::Angle(delta, Quaternion::identity()));
        // The limit shrinks with the strength: 7 degrees at magnitude 1, 3.5 at 0.5, plus a little
        // for rounding.
        EXPECT_LE(Quaternion::Angle(delta, Quaternion::identity()), (4 + 2 + 1) * m + 1e-3f);
    }
    // Guards against a shake that never moves, which would pass the upper limit in each frame.
    EXPECT_GT(largest, 0.3f);
    EXPECT_LT(frames, 120);  // the strength decays toward a value below zero: it ends in finite time
    EXPECT_LT(Quaternion::Angle(cam->localRotation(), rest), 1e-3f);
}

TEST_F(CameraRig, SwayStaysWithinItsOffsetStopsBackToRestAndTakesNewSettingsOnBegin) {
    CameraSway* sway = CameraSway::i();
    ASSERT_NE(sway, nullptr);
    Transform* cam = sway->transform();
    const Quaternion rest = cam->localRotation();
    sway->Begin();
    float largest = 0;
    for (int i = 0; i < 300; ++i) {
        world.Step();
        largest = std::max(largest, Quaternion::Angle(cam->localRotation(), rest));
    }
    EXPECT_GT(largest, 0.2f);
    // 2 * sqrt(2) = 2.83 degrees is the diagonal of an offset of 2 on each of two axes.
    EXPECT_LE(largest, 2 * std::sqrt(2.0f) + 1e-3f);

    sway->Stop();
    // No step lies between Stop and these checks: it restores the rotation and ends both routines
    // within the call.
    EXPECT_EQ(cam->localRotation(), rest);
    EXPECT_EQ(sway->RunningRoutineCount("SwayCamera") + sway->RunningRoutineCount("RotateCamera"), 0);

    sway->maxAngleOffset = 0;  // a flat sway: every leg rests on the original rotation
    sway->swayLength = 0;      // and a zero-length leg must not spin the loop inside one frame
    sway->Begin();
    sway->Begin();  // without Stop: a second loop beside the first
    world.Step(5);
    EXPECT_EQ(sway->RunningRoutineCount("SwayCamera"), 2);
    EXPECT_LT(Quaternion::Angle(cam->localRotation(), rest), 1e-3f);
}

TEST_F(CameraRig, TiltFollowsSidewaysAccelerationUpToMaxTiltAndRestsWhenDisabled) {
    struct Case {
        float accelerationX;
        float yaw;
    };
    // The yaw is 6 degrees per unit of sideways acceleration, held within 6 either way: 0.5 gives
    // 3, 2.5 would give 15 and is cut to 6, and -4 is cut to -6.
    const Case cases[] = {{0, 0}, {0.5f, 3}, {-1, -6}, {2.5f, 6}, {-4, -6}};
    CameraAcceleratedTilt* tilt = world.Find("Title Tilt")->GetComponent<CameraAcceleratedTilt>();
    Transform* t = tilt->transform();
    EXPECT_TRUE(tilt->tilting);
    for (const Case& c : cases) {
        InputFeed::Acceleration({c.accelerationX, 0, 0});
        // The tilt eases toward its goal, so it gets 400 frames to settle within the tolerance
        // before it is measured.
        world.Step(400);
        // Euler angles may come back as 354 for -6; DeltaAngle from 0 turns that into the signed
        // value the table uses.
        EXPECT_NEAR(Mathf::DeltaAngle(0, t->localEulerAngles().y), c.yaw, 1e-2f) << c.accelerationX;
    }
    tilt->SetEnabled(false);
    EXPECT_FALSE(tilt->tilting);
    EXPECT_EQ(t->localRotation(), Quaternion::identity());
}

TEST_F(CameraRig, MirroredCameraFollowsTheMainCamerasZoom) {
    Camera* overlay = world.Find("Overlay Camera")->GetComponent<Camera>();
    CameraUtilities::ZoomCamera(60, 30, 0.5f);
    world.Step(10);
    // Exact equality in the middle of a zoom means the overlay copies the value after the zoom has
    // written it in the same frame; a copy one frame late would differ.
    EXPECT_EQ(overlay->fieldOfView, Main()->fieldOfView);
    // Shows that the zoom is under way, since two cameras left at 60 would also be equal.
    EXPECT_LT(overlay->fieldOfView, 60.0f);
}

}  // namespace
}  // namespace cs::test
