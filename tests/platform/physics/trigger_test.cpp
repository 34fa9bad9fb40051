/*
 * Steps a small physics world and compares the trigger events logged by ContactRecorder components
 * with the exact sequence an overlap should give. A case builds colliders, puts recorders on one
 * side or both, moves something by transform, by simulation or through a controller, and steps the
 * world before it reads the logs. Expected lists hold a single Stay even where the overlap lasts
 * many steps, so the order of event kinds is what gets checked, not how often Stay repeats.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace cs::test {
namespace {

using Lines = std::vector<std::string>;

class Triggers : public ::testing::Test {
protected:
    void SetUp() override { world.frameDelta = 0.02f; }  // one fixed step per frame
    TestWorld world;
};

// A kinematic body carried through a static trigger by its transform.
TEST_F(Triggers, SolidBodyEnteringAStaticTriggerReportsEnterStayExitToBothSides) {
    GameObject* zone = MakeBox("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    auto* zoneRec = zone->AddComponent<ContactRecorder>();
    GameObject* ball = MakeBall("Ball", {-3, 0, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetKinematic(true);
    auto* ballRec = ball->AddComponent<ContactRecorder>();
    world.frameDelta = 0.02f;
    for (int i = 0; i <= 60; ++i) {
        // Goes from x = -3 at i = 0 through the zone's centre at i = 30 to x = 3 at i = 60. The
        // ball starts and ends clear of the zone, so both an enter and an exit have to appear.
        ball->transform()->SetPosition({-3.0f + i * 0.1f, 0, 0});
        world.Step();
    }
    EXPECT_EQ(ballRec->events, (Lines{"TriggerEnter:Zone", "TriggerStay:Zone", "TriggerExit:Zone"}));
    EXPECT_EQ(zoneRec->events, (Lines{"TriggerEnter:Ball", "TriggerStay:Ball", "TriggerExit:Ball"}));
}

// An overlap with no trigger callback on either side is not tracked at all; once a side carries one,
// the overlap is heard from its start.
TEST_F(Triggers, AnOverlapNobodyHearsIsSkippedUntilAHandlerArrives) {
    GameObject* zone = MakeBox("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    GameObject* ball = MakeBall("Ball", {0, 0, 0});
    ball->GetComponent<Rigidbody>()->SetKinematic(true);
    world.Step(3);
    // The two shapes do overlap here; the count stays at zero because neither object has a
    // recorder yet.
    EXPECT_EQ(PhysicsWorld::Get().contactCount(), 0u);
    auto* ballRec = ball->AddComponent<ContactRecorder>();
    world.Step(3);
    EXPECT_EQ(PhysicsWorld::Get().contactCount(), 1u);
    EXPECT_EQ(ballRec->events, (Lines{"TriggerEnter:Zone", "TriggerStay:Zone"}));
    Destroy(ballRec);
    // Added before the next step, so the zone takes over as the listening side while the ball has
    // not moved.
    auto* zoneRec = zone->AddComponent<ContactRecorder>();
    zoneRec->SetEnabled(false);  // a handler switched off still keeps the overlap tracked
    world.Step(3);
    zoneRec->SetEnabled(true);
    ball->transform()->SetPosition({5, 0, 0});
    world.Step(3);
    // Enter and Stay fell in the time the recorder was switched off, and switching it on does not
    // replay them. Only the exit, which comes after it is enabled again, is logged.
    EXPECT_EQ(zoneRec->events, (Lines{"TriggerExit:Ball"}));
}

TEST_F(Triggers, BodyTriggerOverlappingAStaticColliderReportsToTheBody) {
    MakeFloor();
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 3, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    GameObject* sensor = GameObject::Create("Sensor");
    sensor->transform()->SetParent(ball->transform(), false);
    auto* trigger = sensor->AddComponent<SphereCollider>();
    // Reaches 0.35 beyond the solid sphere of radius 0.25, so it meets the floor first during the
    // fall and still overlaps it once the ball has landed.
    trigger->SetRadius(0.6f);
    trigger->SetTrigger(true);
    ball->AddComponent<Rigidbody>();
    auto* rec = ball->AddComponent<ContactRecorder>();
    world.StepSeconds(2.0f);
    // An ASSERT, because calling front() on an empty vector is undefined.
    ASSERT_FALSE(rec->events.empty());
    EXPECT_EQ(rec->events.front(), "TriggerEnter:Floor");
    EXPECT_EQ(trigger->attachedRigidbody(), ball->GetComponent<Rigidbody>());
    // Lift it off the floor: the trigger leaves.
    ball->GetComponent<Rigidbody>()->SetKinematic(true);
    ball->transform()->SetPosition({0, 5, 0});
    world.Step(3);
    // Searches for the exit rather than comparing the whole list, so whatever else the landing
    // logged does not matter.
    EXPECT_NE(std::find(rec->events.begin(), rec->events.end(), "TriggerExit:Floor"), rec->events.end());
}

TEST_F(Triggers, ControllerCapsuleWalkingThroughAStaticTrigger) {
    MakeFloor();
    GameObject* zone = MakeBox("Hotspot", {0, 1, 0}, {2, 2, 2}, 0, true);
    auto* zoneRec = zone->AddComponent<ContactRecorder>();
    GameObject* player = GameObject::Create("Player");
    player->transform()->SetPosition({-4, 1.1f, 0});
    auto* cc = player->AddComponent<CharacterController>();
    auto* rec = player->AddComponent<ContactRecorder>();
    world.frameDelta = 0.02f;
    // 80 moves of 0.1 take the player from x = -4 to x = 4, right through the zone; a trigger that
    // blocked the controller would leave the exit missing.
    for (int i = 0; i < 80; ++i) {
        cc->Move({0.1f, 0, 0});
        world.Step();
    }
    EXPECT_EQ(rec->events, (Lines{"TriggerEnter:Hotspot", "TriggerStay:Hotspot", "TriggerExit:Hotspot"}));
    EXPECT_EQ(zoneRec->events, (Lines{"TriggerEnter:Player", "TriggerStay:Player", "TriggerExit:Player"}));
}

TEST_F(Triggers, BallTriggerMeetsAControllerAndTwoStaticTriggersNeverMeet) {
    GameObject* player = GameObject::Create("Player");
    player->transform()->SetPosition({0, 1, 0});
    player->AddComponent<CharacterController>();
    auto* playerRec = player->AddComponent<ContactRecorder>();
    GameObject* ball = MakeBall("Ball", {0, 1, 0.4f});
    ball->GetComponent<SphereCollider>()->SetTrigger(true);
    ball->GetComponent<Rigidbody>()->SetKinematic(true);
    GameObject* a = MakeBox("A", {10, 0, 0}, {1, 1, 1}, 0, true);
    // Only 0.2 away from A, so the two boxes overlap and would report each other if static
    // triggers were ever paired. A's recorder rules out a missing handler as the reason for
    // silence.
    MakeBox("B", {10, 0, 0.2f}, {1, 1, 1}, 0, true);
    auto* aRec = a->AddComponent<ContactRecorder>();
    world.Step(2);
    EXPECT_EQ(playerRec->events, (Lines{"TriggerEnter:Ball", "TriggerStay:Ball"}));
    EXPECT_TRUE(aRec->events.empty());
}

TEST_F(Triggers, DisabledReceiverGetsNothingAndALeavingColliderSendsNoExit) {
    GameObject* zone = MakeBox("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    auto* zoneRec = zone->AddComponent<ContactRecorder>();
    GameObject* ball = MakeBall("Ball", {0, 0, 0});
    ball->GetComponent<Rigidbody>()->SetKinematic(true);
    world.Step();
    // The first overlapping step gives Enter alone; Stay can come from the next step at the
    // earliest.
    EXPECT_EQ(zoneRec->events, (Lines{"TriggerEnter:Ball"}));
    zoneRec->SetEnabled(false);
    world.Step();
    zoneRec->SetEnabled(true);
    // The recorder is enabled again by now, so the missing exit is due to the ball being
    // deactivated and not to a deaf receiver.
    ball->SetActive(false);
    world.Step(2);
    EXPECT_EQ(zoneRec->events, (Lines{"TriggerEnter:Ball"}));
    ball->SetActive(true);
    world.Step();
    // The overlap was forgotten when the ball left, so its return counts as a new one and starts
    // with a second Enter.
    EXPECT_EQ(zoneRec->events, (Lines{"TriggerEnter:Ball", "TriggerEnter:Ball"}));
}

}  // namespace
}  // namespace cs::test
