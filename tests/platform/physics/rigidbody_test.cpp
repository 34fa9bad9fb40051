/*
 * Drops, pushes and hinges bodies in small scenes, runs the world for a set number of steps or
 * seconds, and compares heights, velocities and callback records with hand-worked motion. Tests
 * that depend on an exact step set frameDelta to 0.02, so that one Step is one fixed step.
 * Contacts are observed through components added to the objects, which record or count callbacks,
 * or change the scene from inside them. The sleep test lays its cases out side by side in one
 * world, so they settle together and are disturbed together.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "platform/physics/HingeJoint.h"

namespace cs::test {
namespace {

// Each TEST_F gets its own instance, so bodies and step settings do not carry over through this
// member.
class Bodies : public ::testing::Test {
protected:
    TestWorld world;
};

/// Applies 1.8 times the engine's gravity as its own force each physics step.
class OwnGravity : public Behaviour {
    CS_COMPONENT(OwnGravity, Behaviour)
public:
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody>();
        // Multiplying by the mass cancels the division by mass in the force, so bodies of
        // different mass all accelerate at 1.8 times gravity. A mass of 2 gets about 35.3 units of
        // force and still 17.66 of acceleration.
        rb->AddForce(Physics::gravity() * rb->mass() * 1.8f);
    }
};
CS_REGISTER_COMPONENT(OwnGravity)

TEST_F(Bodies, BallFallsUnderGravityAndBouncesOnTheFloor) {
    MakeFloor(0, 0.8f);
    GameObject* ball = MakeBall("Ball", {0, 5, 0}, 0.5f, 0, 0.8f);
    // The lowest height starts above the drop height of 5, so the first sample replaces it.
    float lowest = 10, peakAfterBounce = 0;
    bool bounced = false;
    for (int i = 0; i < 180; ++i) {
        world.Step();
        const float y = ball->transform()->position().y;
        const float vy = ball->GetComponent<Rigidbody>()->velocity().y;
        lowest = std::min(lowest, y);
        // The ball starts at rest and falls, so a clear upward speed can come only from the floor.
        // Peaks count from then on; otherwise the starting height of about 5 would be taken for
        // the bounce.
        if (vy > 0.5f) bounced = true;
        if (bounced) peakAfterBounce = std::max(peakAfterBounce, y);
    }
    EXPECT_TRUE(bounced);
    EXPECT_GT(lowest, 0.35f) << "the ball sank into the floor";
    // The centre falls 4.5 units before it touches. Keeping 0.8 of the speed returns 0.64 of that
    // height, about 2.9, for a peak near 3.4, between the two limits.
    EXPECT_GT(peakAfterBounce, 2.0f) << "restitution 0.8 should bring it back well above the floor";
    EXPECT_LT(peakAfterBounce, 5.0f);
}

TEST_F(Bodies, BodyWithoutEngineGravityFallsByItsOwnForce) {
    GameObject* plain = MakeBall("Plain", {0, 100, 0});
    GameObject* own = MakeBall("Own", {5, 100, 0});
    own->GetComponent<Rigidbody>()->SetUseGravity(false);
    own->AddComponent<OwnGravity>();
    GameObject* floating = MakeBall("Floating", {10, 100, 0});
    floating->GetComponent<Rigidbody>()->SetUseGravity(false);
    world.frameDelta = 0.02f;
    world.Step(50);  // one second of fixed steps
    const float g = 9.81f;
    // Summing 50 steps with velocity updated first gives about 5.00 instead of the exact 4.905.
    // The tolerance of 0.25 covers that, and the one for the 1.8 times fall is scaled to match.
    EXPECT_NEAR(100 - plain->transform()->position().y, 0.5f * g, 0.25f);
    EXPECT_NEAR(100 - own->transform()->position().y, 0.5f * g * 1.8f, 0.45f);
    EXPECT_FLOAT_EQ(floating->transform()->position().y, 100.0f);
}

TEST_F(Bodies, ForceModesChangeVelocityAsTheirNamesSay) {
    struct Case {
        ForceMode mode;
        // A mass other than 1 is needed to tell the modes apart: the same push of 3 gives 3 as
        // VelocityChange but 3 / 2 = 1.5 as Impulse.
        float mass;
        Vector3 push;
        // Force and Acceleration act over the step's 0.02 seconds, so a push of 100 gives 1 and 2.
        // The other two modes do not depend on the step.
        float expectedVx;  // after one fixed step
    };
    const Case cases[] = {
        {ForceMode::VelocityChange, 2.0f, {3, 0, 0}, 3.0f},
        {ForceMode::Impulse, 2.0f, {3, 0, 0}, 1.5f},
        {ForceMode::Force, 2.0f, {100, 0, 0}, 100.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 2.0f, {100, 0, 0}, 100.0f * 0.02f},
    };
    world.frameDelta = 0.02f;
    for (const Case& c : cases) {
        GameObject* ball = MakeBall("Ball", {0, 50, 0});
        auto* rb = ball->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetMass(c.mass);
        world.Step();
        rb->AddForce(c.push, c.mode);
        world.Step();
        EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-3f) << static_cast<int>(c.mode);
        // The next case makes its ball at the same point, where two balls would overlap and push
        // each other.
        Destroy(ball);
        world.Step();
    }
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndIgnoresGravity) {
    GameObject* ball = MakeBall("Ball", {0, 5, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetKinematic(true);
    world.Step(10);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, 5.0f);
    // The move is written to the transform, and the check below reads the Rigidbody, so it shows
    // that the pose reached the body.
    ball->transform()->SetPosition({1, 3, 0});
    world.Step(2);
    EXPECT_NEAR(rb->position().x, 1.0f, 1e-5f);
    // Once it is no longer kinematic, the body must fall from y = 3, where it was carried, not
    // from where it was made.
    rb->SetKinematic(false);
    world.Step(10);
    EXPECT_LT(ball->transform()->position().y, 3.0f);
}

TEST_F(Bodies, ContactReportsRelativeVelocityTheOtherColliderAndAnUpNormal) {
    MakeFloor();
    GameObject* ball = MakeBall("Ball", {0, 2.5f, 0});
    auto* rec = ball->AddComponent<ContactRecorder>();
    // The same touch is recorded from both sides, so the two reports can be compared.
    auto* floorRec = GameObject::Find("Floor")->AddComponent<ContactRecorder>();
    world.StepSeconds(1.0f);
    ASSERT_FALSE(rec->enters.empty());
    const Collision& hit = rec->enters.front();
    EXPECT_EQ(hit.gameObject->name(), "Floor");
    EXPECT_EQ(hit.collider, GameObject::Find("Floor")->GetComponent<BoxCollider>());
    // From v * v = 2 * g * h with h = 2, about 6.26 units per second.
    const float impact = std::sqrt(2.0f * 9.81f * 2.0f);  // fell 2 units onto the floor
    EXPECT_NEAR(hit.relativeVelocity.magnitude(), impact, 0.6f);
    // The velocity is the other object's minus the receiver's own: 0 - (-6.26) is positive for the
    // ball.
    EXPECT_GT(hit.relativeVelocity.y, 0.0f) << "the floor moves up relative to the falling ball";
    ASSERT_GT(hit.contactCount, 0);
    // The normal points towards the object receiving the report: up for the ball, down in the
    // floor's copy of the same contact.
    EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f);
    // A static floor without a body receives the contact on its own object.
    ASSERT_FALSE(floorRec->enters.empty());
    EXPECT_EQ(floorRec->enters.front().gameObject->name(), "Ball");
    EXPECT_NEAR(floorRec->enters.front().contacts[0].normal.y, -1.0f, 1e-3f);
}

TEST_F(Bodies, BouncingBallLeavesTheFloorWithAnExit) {
    MakeFloor(0, 1.0f);
    GameObject* ball = MakeBall("Ball", {0, 2, 0}, 0.5f, 0, 1.0f);
    auto* rec = ball->AddComponent<ContactRecorder>();
    // The fall of 1.5 units takes about 0.55 seconds and a full bounce back as long again, so one
    // second ends with the ball still in the air after its first touch.
    world.StepSeconds(1.0f);
    ASSERT_GE(rec->events.size(), 2u);
    EXPECT_EQ(rec->events[0], "CollisionEnter:Floor");
    // Searched for instead of expected at index 1, because a stay may be recorded between the
    // enter and the exit.
    EXPECT_NE(std::find(rec->events.begin(), rec->events.end(), "CollisionExit:Floor"), rec->events.end());
}

/// Hears only where touches begin and end.
class TouchCounter : public Behaviour {
    CS_COMPONENT(TouchCounter, Behaviour)
public:
    int enters = 0, exits = 0;
    void OnCollisionEnter(const Collision&) override { ++enters; }
    void OnCollisionExit(const Collision&) override { ++exits; }
};
CS_REGISTER_COMPONENT(TouchCounter)

/// A recorder whose Stay handlers are its base's.
class InheritedRecorder : public ContactRecorder {
    CS_COMPONENT(InheritedRecorder, ContactRecorder)
};
CS_REGISTER_COMPONENT(InheritedRecorder)

// Stays are only delivered to classes that handle them: a neighbour without a handler must not stop
// them reaching an inherited handler, nor lose its own enters and exits.
TEST_F(Bodies, StaysReachInheritedHandlersBesideAClassWithoutOne) {
    MakeFloor();
    GameObject* ball = MakeBall("Ball", {0, 0.5f, 0});
    // Added before the recorder, so a search for stay handlers that gave up at this component
    // would miss the inherited one behind it.
    auto* counter = ball->AddComponent<TouchCounter>();
    auto* rec = ball->AddComponent<InheritedRecorder>();
    world.StepSeconds(0.5f);
    // Lifting the ball ends the touch. In the following 0.1 seconds it falls only about 0.05
    // units, so no second enter can follow.
    ball->transform()->SetPosition({0, 5, 0});
    world.StepSeconds(0.1f);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"CollisionEnter:Floor", "CollisionStay:Floor", "CollisionExit:Floor"}));
    EXPECT_EQ(counter->enters, 1);
    EXPECT_EQ(counter->exits, 1);
    // A later body with only the counter still starts and ends its touches.
    GameObject* second = MakeBall("Second", {3, 0.5f, 0});
    // No component on this ball handles stays, so its enters and exits must not depend on there
    // being such a handler.
    auto* alone = second->AddComponent<TouchCounter>();
    world.StepSeconds(0.5f);
    second->transform()->SetPosition({3, 5, 0});
    world.StepSeconds(0.1f);
    EXPECT_EQ(alone->enters, 1);
    EXPECT_EQ(alone->exits, 1);
}

TEST_F(Bodies, ConstraintsFreezeTheChosenAxes) {
    world.frameDelta = 0.02f;
    GameObject* ball = MakeBall("Ball", {0, 5, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    // The flags combine as bits. X and Z positions stay free, so the velocity below still carries
    // the ball sideways.
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb->SetVelocity({1, 0, 0});
    // Without the frozen rotation, 5 radians per second would turn the ball about 2.5 radians in
    // the 25 steps, far from the angle of 0 expected.
    rb->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    world.Step(25);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, 5.0f);
    // 25 steps of 0.02 are half a second, so a speed of 1 gives 0.5 units.
    EXPECT_NEAR(ball->transform()->position().x, 0.5f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(ball->transform()->rotation(), Quaternion::identity()), 0.0f, 1e-3f);
}

TEST_F(Bodies, VelocityWrittenInACallbackTakesEffectForTheNextStep) {
    MakeFloor();
    GameObject* ball = MakeBall("Ball", {0, 3, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    auto* rec = ball->AddComponent<ContactRecorder>();
    rec->onCollisionEnter = [rb](const Collision& c) {
        if (c.gameObject->name() != "Floor") return;
        Vector3 v = rb->velocity();
        // A landing ball's vertical speed is below 5 here, so the clamp raises it to exactly 5,
        // the value checked after the loop.
        v.y = Mathf::Clamp(v.y, 5.0f, 15.0f);  // a loose ball never stops bouncing
        rb->SetVelocity(v);
    };
    world.frameDelta = 0.02f;
    // Stops at the first step that reports an enter, so the velocity can be read before another
    // step changes it. A fall of 2.5 units takes about 0.7 seconds, well within the 100 steps.
    for (int i = 0; i < 100 && rec->enters.empty(); ++i) world.Step();
    ASSERT_FALSE(rec->enters.empty());
    // Still exactly 5: the callback's value was not overwritten by the step that called it, and
    // gravity has not yet acted on it.
    EXPECT_FLOAT_EQ(rb->velocity().y, 5.0f);
    const float before = ball->transform()->position().y;
    world.Step();
    // One step of gravity takes off about 0.196, leaving 4.804, and that new velocity moves the
    // ball by about 0.096.
    EXPECT_NEAR(rb->velocity().y, 5.0f - 9.81f * 0.02f, 0.02f);
    EXPECT_NEAR(ball->transform()->position().y - before, (5.0f - 9.81f * 0.02f) * 0.02f, 0.03f);  // plus depenetration
}

TEST_F(Bodies, CallbackThatDeactivatesTheOtherObjectIsSafe) {
    MakeFloor();
    GameObject* a = MakeBall("A", {0, 1, 0});
    GameObject* b = MakeBall("B", {0, 2.2f, 0});
    auto* rec = a->AddComponent<ContactRecorder>();
    // The handler does not ask what was touched, so it takes away the floor when A lands on it,
    // and B when B then runs into A.
    rec->onCollisionEnter = [](const Collision& c) {
        c.gameObject->SetActive(false);
        Destroy(c.gameObject);
    };
    world.StepSeconds(1.0f);
    EXPECT_FALSE(rec->enters.empty());
    // One body left means that B was removed from inside A's callback while A itself kept its own.
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 1u);
    (void)b;
}

TEST_F(Bodies, LayerMatrixLetsIgnoredLayersPassThrough) {
    MakeFloor(10);
    Physics::IgnoreLayerCollision(9, 10, true);
    // Set as (9, 10) and read as (10, 9): the pair has no order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 9));
    GameObject* ghost = MakeBall("Ghost", {0, 2, 0}, 0.5f, 9);
    GameObject* solid = MakeBall("Solid", {3, 2, 0}, 0.5f, 8);
    // Long enough to tell the two apart: Solid needs about 0.55 seconds to land, while Ghost falls
    // about 11 units if nothing stops it.
    world.StepSeconds(1.5f);
    EXPECT_LT(ghost->transform()->position().y, -1.0f);
    EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.05f);
    Physics::IgnoreLayerCollision(9, 10, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 10));
}

TEST_F(Bodies, IgnoredPairSurvivesDisableEnableAndKinematicSwitches) {
    GameObject* floor = MakeFloor();
    GameObject* ball = MakeBall("Ball", {0, 0.6f, 0});
    auto* floorCol = floor->GetComponent<BoxCollider>();
    auto* ballCol = ball->GetComponent<SphereCollider>();
    auto* rb = ball->GetComponent<Rigidbody>();
    // Given as ball, floor here and read back below as floor, ball, so the order of the two must
    // not matter.
    Physics::IgnoreCollision(ballCol, floorCol, true);
    // Every switch the ball pool and the racks make, before the ball is let go.
    ballCol->SetEnabled(false);
    ballCol->SetEnabled(true);
    floorCol->SetEnabled(false);
    floorCol->SetEnabled(true);
    rb->SetKinematic(true);
    // This step runs while the ball is kinematic, so the switch is seen by the simulation and not
    // undone before it.
    world.Step();
    rb->SetKinematic(false);
    ball->SetActive(false);
    ball->SetActive(true);
    world.StepSeconds(1.0f);
    EXPECT_TRUE(Physics::GetIgnoreCollision(floorCol, ballCol));
    EXPECT_LT(ball->transform()->position().y, -1.0f) << "the ignored pair collided";
    // Restored: a second ball on the same collider pair rests on the floor.
    Physics::IgnoreCollision(ballCol, floorCol, false);
    // It is the same ball, lifted back above the floor. Its speed is cleared too, because a second
    // of free fall has brought it to nearly 10 units per second.
    ball->transform()->SetPosition({0, 1, 0});
    rb->SetVelocity(Vector3::zero());
    world.StepSeconds(1.0f);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(Bodies, DetectCollisionsOffLetsTheBodyFallThrough) {
    MakeFloor();
    GameObject* ball = MakeBall("Ball", {0, 1, 0});
    // Contacts are switched off but gravity is not, so in one second the ball drops about 4.9
    // units.
    ball->GetComponent<Rigidbody>()->SetDetectCollisions(false);
    world.StepSeconds(1.0f);
    EXPECT_LT(ball->transform()->position().y, -1.0f);
}

TEST_F(Bodies, ChildCollidersFormOneCompoundBody) {
    MakeFloor();
    GameObject* dumbbell = GameObject::Create("Dumbbell");
    dumbbell->transform()->SetPosition({0, 3, 0});
    for (float x : {-1.0f, 1.0f}) {
        GameObject* end = GameObject::Create("End");
        end->transform()->SetParent(dumbbell->transform());
        end->transform()->SetLocalPosition({x, 0, 0});
        end->AddComponent<SphereCollider>()->SetRadius(0.5f);
    }
    // Both child colliders are there before the body is added, and the body has to gather them
    // from its children.
    auto* rb = dumbbell->AddComponent<Rigidbody>();
    auto* rec = dumbbell->AddComponent<ContactRecorder>();
    world.StepSeconds(2.0f);
    EXPECT_EQ(PhysicsWorld::Get().colliderCount(), 1u) << "only the floor has an object of its own";
    // With ends of radius 0.5 lying on the floor, the centre between them settles at 0.5.
    EXPECT_NEAR(dumbbell->transform()->position().y, 0.5f, 0.05f);
    EXPECT_EQ(dumbbell->GetComponentInChildren<SphereCollider>()->attachedRigidbody(), rb);
    EXPECT_FALSE(rec->enters.empty()) << "contacts of child colliders reach the body's object";
    // Rays and contacts name the child that was touched, not just the body.
    auto* right = dumbbell->transform()->GetChild(1)->gameObject()->GetComponent<SphereCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.get(), right);
    // The collider is the child's, but the hit's transform belongs to the body that owns it.
    EXPECT_EQ(hit.transform(), dumbbell->transform());
    std::vector<Collider*> touched;
    // The body's object hears the touches of both ends, so thisCollider is the way to tell which
    // end was touched.
    for (const Collision& c : rec->enters) touched.push_back(c.contacts[0].thisCollider);
    EXPECT_NE(std::find(touched.begin(), touched.end(), right), touched.end());
}

TEST_F(Bodies, IgnoringOneChildOfACompoundLetsOnlyThatEndThrough) {
    GameObject* floor = MakeFloor();
    GameObject* bar = GameObject::Create("Bar");
    bar->transform()->SetPosition({0, 1, 0});
    SphereCollider* ends[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* end = GameObject::Create("End");
        end->transform()->SetParent(bar->transform());
        end->transform()->SetLocalPosition({i == 0 ? -1.0f : 1.0f, 0, 0});
        ends[i] = end->AddComponent<SphereCollider>();
    }
    bar->AddComponent<Rigidbody>();
    // Names one end only: the other end of the same body keeps colliding with the same floor.
    Physics::IgnoreCollision(ends[1], floor->GetComponent<BoxCollider>(), true);
    // A short run, so the bar is checked while it tilts about the end that is held up.
    world.StepSeconds(0.6f);
    EXPECT_GT(ends[0]->transform()->position().y, 0.3f);
    EXPECT_LT(ends[1]->transform()->position().y, 0.2f) << "the ignored end sinks into the floor";
}

TEST_F(Bodies, ChildCollidersOfABodyCollideByTheirOwnLayers) {
    MakeFloor(10);
    Physics::IgnoreLayerCollision(8, 10, true);
    // Each bar's two ends stand on the given layers; the bar's own object stands on rootLayer.
    auto bar = [](const char* name, float z, int rootLayer, int leftLayer, int rightLayer) {
        // The ends get their layers before the Rigidbody is added, and the root's layer is set
        // apart from theirs so that the test can tell which one counts.
        GameObject* root = GameObject::Create(name);
        root->SetLayer(rootLayer);
        root->transform()->SetPosition({0, 1, z});
        SphereCollider* ends[2];
        for (int i = 0; i < 2; ++i) {
            GameObject* end = GameObject::Create("End");
            end->SetLayer(i == 0 ? leftLayer : rightLayer);
            end->transform()->SetParent(root->transform());
            end->transform()->SetLocalPosition({i == 0 ? -1.0f : 1.0f, 0, 0});
            ends[i] = end->AddComponent<SphereCollider>();
        }
        root->AddComponent<Rigidbody>();
        return std::pair(ends[0], ends[1]);
    };
    // The first bar has just its root on the ignored layer 8, the second just its left end. Ten
    // units of z keep them from touching each other.
    auto [keptLeft, keptRight] = bar("On an ignored layer", -5, 8, 0, 0);
    auto [splitLeft, splitRight] = bar("Split", 5, 0, 8, 0);
    world.StepSeconds(0.6f);
    EXPECT_GT(keptLeft->transform()->position().y, 0.3f) << "the body's own layer does not decide for its children";
    EXPECT_GT(keptRight->transform()->position().y, 0.3f);
    EXPECT_LT(splitLeft->transform()->position().y, 0.2f) << "the end on the ignored layer sinks into the floor";
    EXPECT_GT(splitRight->transform()->position().y, 0.3f);
}

TEST_F(Bodies, HingedRimSwaysUnderTorqueAndComesBack) {
    GameObject* rim = GameObject::Create("Rim");
    rim->transform()->SetPosition({0, 10, 0});
    rim->AddComponent<BoxCollider>()->SetSize({1, 0.1f, 1});
    auto* rb = rim->AddComponent<Rigidbody>();
    // With gravity off, what moves the rim is the torque and the hinge's spring.
    rb->SetUseGravity(false);
    auto* hinge = rim->AddComponent<HingeJoint>();
    hinge->axis = {0, 0, 1};
    hinge->useSpring = true;
    hinge->spring.spring = 20.0f;
    hinge->spring.damper = 0.5f;
    // The settings above are plain fields, so Refresh comes after the last of them has been
    // written.
    hinge->Refresh();
    world.frameDelta = 0.02f;
    world.Step();
    rb->AddTorque({0, 0, 8}, ForceMode::Impulse);
    float widest = 0;
    for (int i = 0; i < 25; ++i) {
        world.Step();
        // The rim may swing to either side and return within the half second, so the largest size
        // of the angle is kept, not the last value.
        widest = std::max(widest, std::fabs(hinge->angle()));
    }
    EXPECT_GT(widest, 5.0f);
    EXPECT_NEAR(rim->transform()->position().y, 10.0f, 0.01f) << "the hinge keeps the rim in place";
    // Time for the damper to take the swing out and for the spring to bring the rim back to its
    // starting angle.
    world.StepSeconds(6.0f);
    EXPECT_LT(std::fabs(hinge->angle()), 1.0f);
    // Turning about z leaves the z axis where it is, so a z part below 1 would show a tilt about
    // another axis.
    const Vector3 axisNow = rim->transform()->rotation() * Vector3(0, 0, 1);
    EXPECT_NEAR(axisNow.z, 1.0f, 1e-3f) << "it turns only about its axis";
}

}  // namespace
}  // namespace cs::test

namespace cs::test {
namespace {

TEST(HingeContent, AJointFromContentHoldsItsBodyOnTheConnectedBody) {
    TestWorld world;
    // Asserted because the lines below use the found objects without checking them.
    ASSERT_TRUE(world.Load("HingedPair"));
    GameObject* anchor = world.Find("Anchor");
    // The step below runs with the anchor inactive, so the joint cannot be set up with it yet.
    // Switching the anchor on again must complete it.
    anchor->SetActive(false);  // the joint waits for its connected body
    world.frameDelta = 0.02f;
    world.Step();
    anchor->SetActive(true);
    world.StepSeconds(1.0f);
    // In that one step the door falls about 0.004 units at most, within the tolerance. Left unheld
    // for the following second, it would drop nearly 5.
    EXPECT_NEAR(world.Find("Door")->transform()->position().y, 10.0f, 0.1f) << "it hangs on the hinge";
    EXPECT_EQ(world.Find("Door")->GetComponent<HingeJoint>()->connectedBody.get(),
              anchor->GetComponent<Rigidbody>());
}

}  // namespace
}  // namespace cs::test

namespace cs::test {
namespace {

TEST(Sleep, ABodyAtRestSleepsAndWakesWhenMovedPushedHitOrLeftWithoutSupport) {
    TestWorld world;
    struct Case {
        const char* name;
        std::function<void(GameObject* ball, GameObject* floor)> disturb;
        bool falls;  // the disturbance takes its support away
    };
    // The first six cases disturb the ball but leave the floor under it, so it must wake and stay
    // up. In the last four the ball itself is not moved, and it must wake because nothing holds it
    // any longer.
    const Case cases[] = {
        {"moved", [](GameObject* b, GameObject*) { b->transform()->SetPosition(b->transform()->position() + Vector3(0, 0.2f, 0)); }, false},
        {"new velocity", [](GameObject* b, GameObject*) { b->GetComponent<Rigidbody>()->SetVelocity({1, 0, 0}); }, false},
        {"force", [](GameObject* b, GameObject*) { b->GetComponent<Rigidbody>()->AddForce({0, 0, 30}); }, false},
        {"torque", [](GameObject* b, GameObject*) { b->GetComponent<Rigidbody>()->AddTorque({0, 5, 0}, ForceMode::Impulse); }, false},
        {"woken", [](GameObject* b, GameObject*) { b->GetComponent<Rigidbody>()->WakeUp(); }, false},
        {"hit", [](GameObject* b, GameObject*) { MakeBall("Dropped", b->transform()->position() + Vector3(0.1f, 1.2f, 0), 0.5f); }, false},
        {"floor gone", [](GameObject*, GameObject* f) { f->SetActive(false); }, true},
        {"floor moved away", [](GameObject*, GameObject* f) { f->transform()->SetPosition({100, -50, 0}); }, true},
        {"floor ignored", [](GameObject* b, GameObject* f) {
             // Neither object moves here: a change to the ignored pairs alone has to wake the
             // sleeper.
             Physics::IgnoreCollision(b->GetComponent<Collider>(), f->GetComponent<Collider>(), true);
         }, true},
        {"stops touching", [](GameObject* b, GameObject*) { b->GetComponent<Rigidbody>()->SetDetectCollisions(false); }, true},
    };
    std::vector<std::pair<GameObject*, GameObject*>> scenes;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const float x = 6.0f * static_cast<float>(i);
        // Scenes are 6 apart and floors reach 1.5 to each side, so neighbours do not touch. The
        // ball given a speed of 1 would need 1.5 seconds to reach its floor's edge.
        scenes.emplace_back(MakeBall("Ball", {x, 0.6f, 0}), MakeBox("Floor", {x, -0.5f, 0}, {3, 1, 3}));
    }
    // It has no floor and, being kinematic, needs none: it stays still as long as the others but
    // must not be put to sleep.
    GameObject* mover = MakeBall("Kinematic", {-6, 0.6f, 0});
    mover->GetComponent<Rigidbody>()->SetKinematic(true);
    world.StepSeconds(4.0f);
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto* rb = scenes[i].first->GetComponent<Rigidbody>();
        ASSERT_TRUE(rb->IsSleeping()) << cases[i].name << ": at rest for seconds";
        EXPECT_NEAR(rb->position().y, 0.5f, 0.02f) << cases[i].name << ": it sleeps where it lay";
        // No step runs within this loop, so disturbing one scene cannot wake the next before its
        // own sleep check.
        cases[i].disturb(scenes[i].first, scenes[i].second);
    }
    EXPECT_FALSE(mover->GetComponent<Rigidbody>()->IsSleeping()) << "a kinematic body never sleeps";
    // Gives the dropped ball time to cross its gap of about 0.2 units. It also shows that a woken
    // ball does not fall asleep again at once.
    world.Step(15);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_FALSE(scenes[i].first->GetComponent<Rigidbody>()->IsSleeping()) << cases[i].name;
    // Time for an unsupported ball to drop more than the half unit from its resting height to
    // below zero, which tells the falling cases from the others.
    world.StepSeconds(0.5f);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(scenes[i].first->transform()->position().y < 0.0f, cases[i].falls) << cases[i].name;
}

}  // namespace
}  // namespace cs::test
