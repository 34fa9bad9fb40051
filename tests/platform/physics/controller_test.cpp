/*
 * Drives a character controller by explicit moves and checks where it ends, which collision flags
 * it returns and which hits it reports. The fixture sets a player just above a floor; the sweep
 * test instead builds a small world for each run, so that two ways of sweeping the same box can be
 * compared. Movement comes from the Move calls themselves, so most tests never step the world;
 * only the ball test does.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace cs::test {
namespace {

class Controller : public ::testing::Test {
protected:
    void SetUp() override {
        // Floor on layer 10 and player on layer 8 leave layer 0 to the boxes a test adds, so a
        // layer mask can pick those out.
        MakeFloor(10);
        player = GameObject::Create("Player");
        player->SetLayer(8);
        // The capsule is 2 high and centred on the object, so its lower end starts 0.2 above the
        // floor and the player is not yet grounded.
        player->transform()->SetPosition({0, 1.2f, 0});
        cc = player->AddComponent<CharacterController>();
        rec = player->AddComponent<ContactRecorder>();
    }
    // Built with the fixture, before SetUp creates objects in it.
    TestWorld world;
    GameObject* player = nullptr;
    CharacterController* cc = nullptr;
    ContactRecorder* rec = nullptr;
};

TEST_F(Controller, FallsOntoTheFloorAndIsGrounded) {
    EXPECT_FALSE(cc->isGrounded());
    // Asks for 2 units of fall with only about 0.2 free, so the later moves press against the
    // floor.
    for (int i = 0; i < 20; ++i) cc->Move({0, -0.1f, 0});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NE(cc->collisionFlags() & CollisionBelow, 0);
    // Half the height, 1.0, plus the skin kept between capsule and floor.
    EXPECT_NEAR(player->transform()->position().y, 1.0f + cc->skinWidth, 0.02f);
    ASSERT_FALSE(rec->hits.empty());
    EXPECT_EQ(rec->hits.back().gameObject->name(), "Floor");
    EXPECT_NEAR(rec->hits.back().normal.y, 1.0f, 1e-3f);
    // The skin gap lets a level move pass without touching the floor, and the grounded state
    // reflects the last move only.
    cc->Move({1, 0, 0});
    EXPECT_FALSE(cc->isGrounded()) << "a move that touches nothing below is not grounded";
    EXPECT_NEAR(player->transform()->position().x, 1.0f, 1e-4f);
}

TEST_F(Controller, WallStopsItAndItSlidesAlong) {
    // The wall's near face is at x = 3 - 0.5 = 2.5, so a capsule of radius 0.5 stops with its
    // centre near 2.0. The moves ask for 6 units in x and 3 in z.
    MakeBox("Wall", {3, 1, 0}, {1, 4, 10});
    for (int i = 0; i < 30; ++i) cc->Move({0.2f, 0, 0.1f});
    const Vector3 p = player->transform()->position();
    EXPECT_LT(p.x, 2.5f - 0.5f + 0.01f);
    EXPECT_GT(p.x, 1.8f);
    EXPECT_GT(p.z, 2.5f) << "the blocked part of the motion slides along the wall";
    ASSERT_FALSE(rec->hits.empty());
    // The wall is the first hit because the player starts above the floor and no move goes down.
    EXPECT_EQ(rec->hits.front().collider, GameObject::Find("Wall")->GetComponent<BoxCollider>());
    EXPECT_NE(cc->collisionFlags() & CollisionSides, 0);
}

TEST_F(Controller, GrowingTheCapsuleMakesItHitALowCeiling) {
    // The underside is at 3.3 - 0.1 = 3.2.
    MakeBox("Ceiling", {0, 3.3f, 0}, {10, 0.2f, 10});
    cc->Move({0, -1, 0});
    cc->Move({0.5f, 0, 0});
    EXPECT_NEAR(player->transform()->position().x, 0.5f, 1e-4f) << "a 2-unit capsule fits under the ceiling";
    cc->SetHeight(4.0f);
    // Raising the centre by 1 while the height grows by 2 keeps the feet in place: the capsule now
    // reaches from 1 below the object to 3 above it, past the ceiling's underside.
    cc->SetCenter({0, 1, 0});
    EXPECT_FLOAT_EQ(cc->height(), 4.0f);
    // The mask selects layer 0, where the ceiling is, so neither player nor floor can answer the
    // query.
    EXPECT_TRUE(Physics::CheckSphere({0.5f, 3.2f, 0}, 0.05f, 1 << 0));
    cc->Move({0, 1, 0});
    EXPECT_NE(cc->collisionFlags() & CollisionAbove, 0);
    EXPECT_EQ(rec->hits.back().gameObject->name(), "Ceiling");
}

// A box without a body that faces straight up is swept exactly, without Bullet's general search;
// the same box on a kinematic body goes through Bullet. Both must give the same moves: landings in
// the middle of the top face, on a turned block, over the rounded edge (Bullet's answer either way),
// a slide just above the face, a drop past the side.
struct Landing {
    Vector3 position;
    int flags = 0;
    // Normal and point come from the last hit and mean something only when hit is true.
    Vector3 normal;
    Vector3 point;
    bool hit = false;
    float skin = 0.0f;
};

Landing MoveOverBlock(Vector3 start, const std::vector<Vector3>& moves, float yawDegrees, bool onBody) {
    TestWorld world;
    // The top face is at y = 1 and the sides at x = 1 and -1 before turning. A capsule with half
    // height 1 therefore rests with its centre at 2 plus the skin.
    GameObject* block = MakeBox("Block", {0, 0.5f, 0}, {2, 1, 2});
    block->transform()->SetRotation(Quaternion::Euler(0, yawDegrees, 0));
    // The only difference between the two runs, and what selects the way the box is swept.
    if (onBody) block->AddComponent<Rigidbody>()->SetKinematic(true);
    GameObject* player = GameObject::Create("Player");
    player->transform()->SetPosition(start);
    auto* cc = player->AddComponent<CharacterController>();
    auto* rec = player->AddComponent<ContactRecorder>();
    Landing out;
    out.skin = cc->skinWidth;
    // Each move overwrites the flags, so they describe the last move, while the hit read below may
    // come from an earlier one.
    for (const Vector3& m : moves) out.flags = cc->Move(m);
    out.position = player->transform()->position();
    if (!rec->hits.empty()) {
        out.hit = true;
        out.normal = rec->hits.back().normal;
        out.point = rec->hits.back().point;
    }
    return out;
}

TEST(ControllerSweep, AnUprightBoxIsSweptAsBulletSweepsIt) {
    struct Case {
        const char* what;
        Vector3 start;
        std::vector<Vector3> moves;
        float yaw;
    };
    // Starts are chosen around the resting height of 2. In the last case the capsule's side is at
    // 1.55 - 0.5 = 1.05, which clears the block by 0.05.
    const Case cases[] = {
        {"straight down onto the middle", {0, 3, 0}, {{0, -3, 0}}, 0},
        {"down and across", {-0.5f, 2.5f, 0.3f}, {{0.6f, -2, 0.2f}}, 0},
        {"onto a turned block", {0.4f, 2.2f, -0.6f}, {{0.3f, -1.5f, 0.2f}}, 30},
        {"onto the rounded edge", {0.975f, 2.2f, 0}, {{0, -1.5f, 0}}, 0},
        {"slides just above the face", {-0.5f, 2.0f + 0.005f, 0}, {{1.2f, 0, 0.3f}}, 0},
        {"falls, then walks and falls again", {0, 2.5f, 0}, {{0, -1, 0}, {0.3f, -0.2f, 0}, {0.3f, -0.2f, 0.1f}}, 10},
        {"drops past the side", {1.55f, 3, 0}, {{0, -2, 0}}, 0},
    };
    for (const Case& c : cases) {
        const Landing exact = MoveOverBlock(c.start, c.moves, c.yaw, false);
        const Landing bullet = MoveOverBlock(c.start, c.moves, c.yaw, true);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(exact.position[k], bullet.position[k], 2e-3f) << c.what << " axis " << k;
        EXPECT_EQ(exact.flags, bullet.flags) << c.what;
        ASSERT_EQ(exact.hit, bullet.hit) << c.what;
        // Without a hit in either run there is no normal or point to compare.
        if (!exact.hit) continue;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(exact.normal[k], bullet.normal[k], 1e-2f) << c.what << " axis " << k;
            EXPECT_NEAR(exact.point[k], bullet.point[k], 2e-2f) << c.what << " axis " << k;
        }
    }
    // Agreement alone would also hold if both runs were wrong in the same way, so one landing is
    // checked against a known height.
    const Landing down = MoveOverBlock({0, 3, 0}, {{0, -3, 0}}, 0, false);
    EXPECT_NEAR(down.position.y, 2.0f + down.skin, 1e-4f) << "rests a skin above the face";
    EXPECT_NE(down.flags & CollisionBelow, 0);
}

TEST_F(Controller, SettingTheShapeItAlreadyHasRebuildsNothing) {
    struct Case {
        const char* what;
        void (*set)(CharacterController&, float);
    } cases[] = {
        {"height", [](CharacterController& c, float k) { c.SetHeight(c.height() * k); }},
        {"radius", [](CharacterController& c, float k) { c.SetRadius(c.radius() * k); }},
        {"center", [](CharacterController& c, float k) { c.SetCenter(c.center() * k + Vector3(0, k - 1, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read again for each case, since the case before has already caused a rebuild.
        const uint32_t before = cc->physicsHandle().serial;
        c.set(*cc, 1.0f);
        EXPECT_EQ(cc->physicsHandle().serial, before) << "the same value keeps the built shape";
        c.set(*cc, 1.5f);
        EXPECT_NE(cc->physicsHandle().serial, before) << "a new value builds a new one";
    }
    // Height is now 3 and centre 0.5, so the lower end is still 1 below the object and a move of 1
    // down reaches the floor.
    cc->Move({0, -1, 0});
    EXPECT_TRUE(cc->isGrounded()) << "and the rebuilt capsule still stands on the floor";
}

TEST_F(Controller, IgnoredCollidersAndDisabledControllersDoNotBlock) {
    GameObject* wall = MakeBox("Wall", {3, 1, 0}, {1, 4, 10});
    Physics::IgnoreCollision(cc, wall->GetComponent<BoxCollider>(), true);
    for (int i = 0; i < 30; ++i) cc->Move({0.2f, 0, 0});
    // 30 moves of 0.2 give the full 6 units, straight through the wall that spans 2.5 to 3.5.
    EXPECT_NEAR(player->transform()->position().x, 6.0f, 1e-3f);
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionNone);
    EXPECT_NEAR(player->transform()->position().x, 6.0f, 1e-3f) << "a disabled controller does not move";
}

TEST_F(Controller, BallBouncesOffAStandingPlayer) {
    cc->Move({0, -1, 0});
    GameObject* ball = MakeBall("Ball", {-3, 1.2f, 0}, 0.3f, 9);
    auto* rb = ball->GetComponent<Rigidbody>();
    // Without gravity the ball keeps its height of 1.2 and meets the side of the capsule.
    rb->SetUseGravity(false);
    rb->SetVelocity({10, 0, 0});
    world.StepSeconds(0.5f);
    // Unhindered, the ball would travel 5 units to x = 2. It must instead be on the near side of
    // the player and moving back.
    EXPECT_LT(ball->transform()->position().x, -0.5f);
    EXPECT_LT(rb->velocity().x, 0.0f);
}

}  // namespace
}  // namespace cs::test
