/*
 * Runs the small motion, lifetime and reaction components in a test world and compares them with
 * their formulas. The fixture tests create objects, add components, step the world by whole frames
 * of 1/60 s and read the results back. When a field is set matters: where it must be in place
 * before the component wakes, the component is added to an inactive object, filled in and then
 * activated. The reaction tests also replace a shared renderer hook, which has to be restored
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/AutoDestroy.h"
#include "foundation/AutoDestroyNoChildren.h"
#include "foundation/AutoZeroYPosition.h"
#include "foundation/Billboard.h"
#include "foundation/Bobber.h"
#include "foundation/DestroyObj.h"
#include "foundation/HierarchySwitches.h"
#include "foundation/Jitter.h"
#include "foundation/LockPosition.h"
#include "foundation/Mathfx.h"
#include "foundation/OffsetFromTransform.h"
#include "foundation/Pulse.h"
#include "foundation/Rotator.h"
#include "foundation/Shake.h"
#include "foundation/SmoothNoise.h"
#include "foundation/SwayPosition.h"
#include "foundation/SwayRotation.h"
#include "foundation/TimeActionManager.h"
#include "foundation/respawner.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

float AngleBetween(const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b); }

class Motions : public ::testing::Test {
protected:
    // The position is set before the caller can add components, so those that record their start
    // on being added see it.
    GameObject* Make(const char* name, Vector3 position = {}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        return go;
    }
    TestWorld world;
};

TEST_F(Motions, ShakeDecaysAFifteenthPerFrameAndRemovesItselfAfterAbout35Frames) {
    GameObject* go = Make("Shaken");
    const Quaternion start = Quaternion::Euler(0, 30, 0);
    go->transform()->SetLocalRotation(start);
    // Setting the amount after adding works because the shake does not use it until a frame is
    // stepped.
    go->AddComponent<Shake>()->startShakeAmount = 1;
    world.Step();
    Shake* shake = go->GetComponent<Shake>();
    ASSERT_NE(shake, nullptr);
    // The first frame takes away 1.1 / 15, a fifteenth of the distance from 1 down to -0.1. At
    // that rate 1.1 * (14 / 15)^n first falls below 0.1 at n = 35, which matches the frame count
    // below.
    EXPECT_NEAR(shake->magnitude, 1.0f - 1.1f / 15.0f, 1e-5f);
    EXPECT_GT(AngleBetween(go->transform()->localRotation(), start), 0.0f);
    int frames = 1;
    // The component is looked up again each time because it removes itself, and shake is then no
    // longer usable. The limit of 100 ends the loop if it never does.
    while (go->GetComponent<Shake>() && frames < 100) {
        world.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 35);
    EXPECT_LT(AngleBetween(go->transform()->localRotation(), start), 0.01f);  // the last frame used magnitude 0
}

TEST(SmoothNoiseFar, AnyFiniteTimeGivesValuesFromZeroToOne) {
    // 9.3e18 lies just past the signed 64-bit range and 1.7e308 near the largest double, where a
    // plain conversion to an integer would be undefined.
    for (double t : {0.25, 1e30, -1e30, 9.3e18, 1.7e308}) {
        const Vector3 v = SmoothNoise::At(t);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(v[i], 0.0f) << t;
            EXPECT_LE(v[i], 1.0f) << t;
        }
    }
}

TEST_F(Motions, DisablingAShakeRestoresItsStartRotation) {
    GameObject* go = Make("Shaken");
    const Quaternion start = Quaternion::Euler(10, 0, 0);
    go->transform()->SetLocalRotation(start);
    Shake* shake = go->AddComponent<Shake>();
    shake->startShakeAmount = 3;
    world.Step(5);
    EXPECT_GT(AngleBetween(go->transform()->localRotation(), start), 0.01f);
    // No step follows: disabling must restore the rotation at once.
    shake->SetEnabled(false);
    EXPECT_LT(AngleBetween(go->transform()->localRotation(), start), 1e-3f);

    GameObject* parent = Make("Parent");
    for (const char* n : {"a", "b"}) Make(n)->transform()->SetParent(parent->transform());
    Shake::ShakeChildren(parent->transform(), 2);
    EXPECT_EQ(parent->transform()->GetChild(1)->gameObject()->GetComponent<Shake>()->startShakeAmount, 2);
}

TEST_F(Motions, RotatorRocksAboutZWithinOneDegreeAtOneDegreePerSecond) {
    GameObject* go = Make("Rocker");
    go->AddComponent<Rotator>();
    world.Step(30);
    // DeltaAngle turns Euler angles such as 359.5 into -0.5. Half a second at one degree per
    // second gives 0.5.
    EXPECT_NEAR(Mathf::DeltaAngle(0, go->transform()->localEulerAngles().z), 0.5f, 1e-3f);
    float lo = 0, hi = 0;
    // Ten seconds cover more than two full swings of four seconds, so both extremes are met; one
    // frame moves 1/60 of a degree, well inside the tolerance.
    for (int i = 0; i < 600; ++i) {
        world.Step();
        float z = Mathf::DeltaAngle(0, go->transform()->localEulerAngles().z);
        lo = std::min(lo, z);
        hi = std::max(hi, z);
    }
    EXPECT_NEAR(hi, 1.0f, 0.05f);
    EXPECT_NEAR(lo, -1.0f, 0.05f);
    EXPECT_NEAR(go->transform()->localEulerAngles().x, 0.0f, 1e-3f);
}

TEST_F(Motions, PulseScalesXAndYOverTwoSecondsOfRealTimeEvenWhilePaused) {
    GameObject* go = Make("Pulsing");
    go->transform()->SetLocalScale({2, 2, 2});
    go->AddComponent<Pulse>();
    // Scene time almost stands still, so a pulse driven by it would barely move.
    Time::timeScale = 0.001f;
    world.Step(61);  // the 61st update sees one real second
    ExpectNear(go->transform()->localScale(), {2.4f, 2.4f, 2});
    world.Step(60);
    ExpectNear(go->transform()->localScale(), {2, 2, 2}, 1e-3f);
    world.Step(30);  // the timer turned just past 2 s and runs back: 31/60 below 2.0167 s
    // Update 122 reaches 2 + 1/60 s and turns the timer; the other 29 updates run it back to about
    // 1.533 s.
    const float f = 1 + 0.2f * Mathfx::Triangle(2.0f + 1.0f / 60 - 29.0f / 60);
    ExpectNear(go->transform()->localScale(), {2 * f, 2 * f, 2}, 1e-3f);
    go->GetComponent<Pulse>()->SetEnabled(false);
    ExpectNear(go->transform()->localScale(), {2, 2, 2});
}

TEST_F(Motions, JitterBobberAndSwaysFollowTheirFormulasInSceneTime) {
    GameObject* jitter = Make("Jitter");
    jitter->AddComponent<Jitter>();
    GameObject* bob = Make("Bob", {0, 1, 0});
    bob->AddComponent<Bobber>();
    GameObject* sway = Make("Sway");
    sway->AddComponent<SwayPosition>();
    GameObject* yaw = Make("Yaw");
    yaw->transform()->SetLocalEulerAngles({0, 20, 0});
    yaw->AddComponent<SwayRotation>();

    struct Frame {
        int frames;
    };
    int done = 0;
    // Frame counts are totals, so each round steps only the difference. The jitter crosses its
    // range in 0.1 s: its angle is 0 at frame 3, 5 at frame 6, 0 again at 15 and -5 at 60.
    for (Frame f : {Frame{3}, Frame{6}, Frame{15}, Frame{60}}) {
        world.Step(f.frames - done);
        done = f.frames;
        const float t = static_cast<float>(Time::timeSinceLevelLoad);
        const float angle = Mathfx::PingPong(-5, 5, t * 10);
        EXPECT_LT(AngleBetween(jitter->transform()->localRotation(), Quaternion::AngleAxis(angle, {0, 0, 1})), 0.01f) << done;
        EXPECT_NEAR(bob->transform()->localPosition().y, 1 + (std::sin(t) + 1) * 0.01f, 1e-5f) << done;
        EXPECT_NEAR(sway->transform()->localPosition().x, Mathfx::Hermite(-0.3f, 0.3f, Mathfx::Triangle(t)), 1e-5f);
        EXPECT_NEAR(Mathf::DeltaAngle(20 + std::sin(t) * 10, yaw->transform()->localEulerAngles().y), 0, 1e-3f);
    }
    EXPECT_NEAR(sway->transform()->localPosition().x, 0.3f, 1e-4f);  // t = 1: the far end
    bob->GetComponent<Bobber>()->SetEnabled(false);
    ExpectNear(bob->transform()->localPosition(), {0, 1, 0});
}

TEST_F(Motions, BillboardsFaceTheCameraAndOnYNeverTilts) {
    GameObject* cam = Make("Camera", {0, 10, 10});
    cam->SetTag("MainCamera");
    GameObject* face = Make("Face");
    face->AddComponent<Billboard>();
    GameObject* flat = Make("Flat");
    flat->AddComponent<BillboardOnY>();
    world.Step();
    ExpectNear(face->transform()->forward(), Vector3(0, 10, 10).normalized());
    ExpectNear(flat->transform()->forward(), {0, 0, 1});
}

TEST_F(Motions, OffsetAndLockHoldTheirPositions) {
    GameObject* leader = Make("Leader", {1, 0, 0});
    GameObject* follower = Make("Follower", {1, 2, 3});
    // The follower stays inactive until its parent is set, so activation can record the offset (1,
    // 2, 3) - (1, 0, 0) = (0, 2, 3). With the leader at x = 5 that gives (5, 2, 3).
    follower->SetActive(false);
    follower->AddComponent<OffsetFromTransform>()->parentTransform = leader->transform();
    follower->SetActive(true);
    leader->transform()->SetPosition({5, 0, 0});
    world.Step();
    ExpectNear(follower->transform()->position(), {5, 2, 3});

    GameObject* locked = Make("Locked", {4, 4, 4});
    // The lock takes its position when added; the move comes before the first step and is undone
    // by it.
    locked->AddComponent<LockPosition>();
    locked->transform()->SetPosition({0, 0, 0});
    world.Step();
    ExpectNear(locked->transform()->position(), {4, 4, 4});
}

TEST_F(Motions, LifetimeComponents) {
    GameObject* timed = Make("Timed");
    timed->AddComponent<DestroyObj>();
    world.Step(29);
    EXPECT_NE(world.Find("Timed"), nullptr);
    world.Step();
    EXPECT_EQ(world.Find("Timed"), nullptr);  // the first frame at 0.5 s

    GameObject* holder = Make("Holder");
    GameObject* child = Make("Child");
    child->transform()->SetParent(holder->transform());
    holder->AddComponent<AutoDestroyNoChildren>();
    world.Step();
    EXPECT_NE(world.Find("Holder"), nullptr);
    Destroy(child);
    // Two steps leave the destroyed child time to go and the holder time to notice.
    world.Step(2);
    EXPECT_EQ(world.Find("Holder"), nullptr);

    GameObject* high = Make("High", {1, 5, 2});
    high->AddComponent<AutoZeroYPosition>();
    // The height is changed within AddComponent, before a step, and to 0.01 rather than 0.
    ExpectNear(high->transform()->position(), {1, 0.01f, 2});
}

TEST_F(Motions, AutoDestroyEndsItsObjectOnceItsClipPlayerStops) {
    GameObject* speaker = Make("Speaker");
    auto* source = speaker->AddComponent<AudioSource>();
    source->clip = AudioClip::Create("blip", 6000, 1, std::vector<int16_t>(1500, 100));  // 0.25 s, 15 frames
    source->Play();
    speaker->AddComponent<AutoDestroy>();
    world.Step(14);
    EXPECT_NE(world.Find("Speaker"), nullptr) << "still playing";
    world.Step(3);
    EXPECT_EQ(world.Find("Speaker"), nullptr);

    Make("Mute")->AddComponent<AutoDestroy>();
    world.Step(3);
    EXPECT_NE(world.Find("Mute"), nullptr) << "without a clip player it waits";
    // The missing player is logged once, not on each of the three frames.
    EXPECT_EQ(world.log().Count("AutoDestroy on Mute has no clip player"), 1);
}

TEST_F(Motions, RespawnerReplacesAVanishedTarget) {
    GameObject* tmpl = world.engine().CreateTemplateObject("Crate");
    GameObject* crate = Make("Crate", {3, 0, 1});
    GameObject* spawner = Make("Spawner");
    // The fields are filled in while the object is inactive, so the respawner wakes with both set.
    spawner->SetActive(false);
    auto* r = spawner->AddComponent<respawner>();
    r->target = crate;
    r->replace = tmpl;
    spawner->SetActive(true);
    world.Step();
    Destroy(crate);
    world.Step(2);
    GameObject* fresh = r->target.get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->name(), "Crate(Clone)");
    ExpectNear(fresh->transform()->position(), {3, 0, 1});
}

class ReactionTest : public Motions {
protected:
    void SetUp() override {
        // The hook is shared static state. Here it writes a tag instead of touching a renderer, so
        // a test reads visibility from the tag; TearDown must restore it or later tests would keep
        // this version.
        HierarchySwitches::setRendererEnabled = [](GameObject* go, bool on) { go->SetTag(on ? "Shown" : "Hidden"); };
        GameObject* host = Make("Tester");
        cue = Make("Cue");
        host->SetActive(false);
        tester = host->AddComponent<TimeActionManager>();
        tester->pressRenderer = cue;
        host->SetActive(true);
        world.Step();
    }
    void TearDown() override { HierarchySwitches::Restore(); }
    bool CueShown() const { return cue->tag() == "Shown"; }
    GameObject* cue = nullptr;
    TimeActionManager* tester = nullptr;
};

TEST_F(ReactionTest, MeasuresTheTimeFromCueToPress) {
    EXPECT_FALSE(CueShown());
    tester->Begin();
    int waited = 0;
    while (!CueShown() && waited < 60) {
        world.Step();
        ++waited;
    }
    ASSERT_TRUE(CueShown());
    EXPECT_GE(waited, 12);  // 0.2 s at least
    EXPECT_EQ(tester->eventsFired, 1);
    // Nine frames pass and the press lands on the tenth, hence 10 / 60 = 0.1667 s.
    world.Step(9);
    world.Key(KeyCode::Space, true);
    world.Step();
    EXPECT_FALSE(CueShown());
    EXPECT_NEAR(tester->totalTimeOff, 10.0f / 60.0f, 1e-4f);
    EXPECT_TRUE(tester->End());
    EXPECT_EQ(world.log().CountContaining("Time off: 0.1666"), 1);
}

TEST_F(ReactionTest, EndBeforeAnyCueLogsNaNAndFails) {
    EXPECT_FALSE(tester->End());
    EXPECT_EQ(world.log().Count("Time off: NaN"), 1);
}

TEST_F(ReactionTest, APressHeldBeforeTheCueEndsAtOnceWithZero) {
    // The button goes down before Begin, so the cue is answered as soon as it appears. Zero still
    // counts as a measured time: End succeeds, unlike with no cue at all.
    InputFeed::MouseButton(0, true);
    tester->Begin();
    world.Step(40);
    EXPECT_EQ(tester->eventsFired, 1);
    EXPECT_EQ(tester->totalTimeOff, 0.0f);
    EXPECT_TRUE(tester->End());
}

}  // namespace
}  // namespace cs::test
