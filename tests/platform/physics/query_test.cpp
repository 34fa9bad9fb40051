/*
 * Builds small scenes of boxes, balls and capsules, asks the static Physics queries what they
 * find, and compares names, distances and counts with values worked out from the shapes. Objects
 * are made, moved or switched off between queries, often with no step in between, so a query has
 * to take in pending changes before it answers. Tests on the fixture share nothing but its world
 * member, while two tests build a new TestWorld on each pass of a loop. The last test reads a
 * counter in PhysicsWorld to measure how much work that catching up takes, not what is found.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PhysicsFixture.h"

namespace cs::test {
namespace {

// GoogleTest constructs this fixture anew for each TEST_F, so the world exists before the test
// body runs and goes away after it.
class Queries : public ::testing::Test {
protected:
    TestWorld world;
};

TEST_F(Queries, RaycastNonAllocFillsNearestFirstAndSkipsTheColliderHoldingTheOrigin) {
    // The boxes are made out of distance order, so creation order cannot pass for nearest first.
    // With half-size 0.5 their front faces lie at x 1.5, 4.5 and 7.5.
    MakeBox("Near", {2, 0, 0}, {1, 1, 1});
    MakeBox("Far", {8, 0, 0}, {1, 1, 1});
    MakeBox("Middle", {5, 0, 0}, {1, 1, 1});
    // One slot more than there are boxes: the returned count, not the buffer's length, says how
    // many entries are filled.
    RaycastHit hits[4];
    const int n = Physics::RaycastNonAlloc(Ray({0, 0, 0}, {1, 0, 0}), hits, 100.0f);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(hits[0].collider->gameObject()->name(), "Near");
    EXPECT_EQ(hits[1].collider->gameObject()->name(), "Middle");
    EXPECT_EQ(hits[2].collider->gameObject()->name(), "Far");
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-3f);
    EXPECT_NEAR(hits[1].point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-3f);
    // From inside Near: Near is not reported; a small buffer keeps the nearest.
    RaycastHit two[1];
    // Middle and Far both lie ahead of this ray, but the result is 1: it counts the entries
    // written, not the colliders on the path.
    ASSERT_EQ(Physics::RaycastNonAlloc(Ray({2, 0, 0}, {1, 0, 0}), two, 100.0f), 1);
    EXPECT_EQ(two[0].collider->gameObject()->name(), "Middle");
    // Short rays stop at their length.
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {1, 0, 0}), hits, 4.0f), 1);
    // The length of 4 above took in Near's face at 1.5 but not Middle's at 4.5. With 100, the form
    // that returns a list gives the same three as the buffer did.
    EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {1, 0, 0}), 100.0f).size(), 3u);
}

TEST_F(Queries, LayerMasksAndTriggerOptionFilterRaysAndTheClosestHitWins) {
    // Seen from y = 10, a ray going down meets Ball's top (3.5) after 6.5 units, Ring's top (1.1)
    // after 8.9 and the floor (0) after 10.
    MakeFloor(10);
    MakeBox("Ring", {0, 1, 0}, {2, 0.2f, 2}, 12, true);
    GameObject* ball = MakeBall("Ball", {0, 3, 0}, 0.5f, 9);
    ball->GetComponent<Rigidbody>()->SetKinematic(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Ball");
    EXPECT_EQ(hit.rigidbody(), ball->GetComponent<Rigidbody>());
    // The mask has one bit per layer, so 1 << 10 leaves out Ball on layer 9 although it is nearer
    // than the floor.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100.0f, 1 << 10, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Floor");
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100.0f, (1 << 10) | (1 << 12)));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Ring") << "triggers are seen by default";
    // Same ray and same mask as the call before, so the trigger option alone makes Ring drop out.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100.0f, (1 << 10) | (1 << 12), QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Floor");
    // Nothing stands on layer 5, and the next ray starts above the whole scene and points away
    // from it.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100.0f, 1 << 5));
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 1, 0}));
}

// A body's trigger is where its body is at each query: carried away, back to a pose it held before,
// and after a step that left the body in place.
TEST_F(Queries, ABodysTriggerIsFoundWhereItsBodyIsAfterEveryMove) {
    GameObject* ball = MakeBox("Ball", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 9);
    GameObject* sensor = GameObject::Create("Sensor");
    // Passing false keeps the local pose instead of the world pose, so the sensor sits at the
    // ball's origin and is carried along with it.
    sensor->transform()->SetParent(ball->transform(), false);
    sensor->SetLayer(13);
    auto* trigger = sensor->AddComponent<SphereCollider>();
    trigger->SetRadius(1.0f);
    trigger->SetTrigger(true);
    ball->AddComponent<Rigidbody>()->SetKinematic(true);
    // Different poses are at least 6 apart, well over the trigger's radius of 1, so one ray cannot
    // hit the sensor at both its old and its new place.
    const Vector3 poses[] = {{0, 0, 0}, {6, 0, 0}, {0, 0, 0}, {0, 0, 6}, {0, 0, 6}};
    // Ball's own box is on layer 9, so with this mask a hit can come only from the sensor.
    auto foundAt = [](const Vector3& at) { return Physics::Raycast(at + Vector3(0, 10, 0), {0, -1, 0}, 100.0f, 1 << 13); };
    for (size_t i = 0; i < std::size(poses); ++i) {
        ball->transform()->SetPosition(poses[i]);
        // Poses 1 and 3 are queried after a step, the others straight after SetPosition. At i = 2
        // the body is back at the origin while the last step saw it at x = 6.
        if (i % 2 == 1) world.Step();
        EXPECT_TRUE(foundAt(poses[i])) << i;
        // For a repeated pose the old place is also the present one, so it must not be expected
        // empty.
        if (i > 0 && !(poses[i - 1] == poses[i])) {
            EXPECT_FALSE(foundAt(poses[i - 1])) << i;
        }
    }
}

TEST_F(Queries, CheckCapsuleFindsATriggerRegionOnItsLayerOnly) {
    // The region spans x 15 to 25 and y -2 to 2.
    MakeBox("Two Point Region", {20, 0, 0}, {10, 4, 10}, 22, true);
    const float r = 1.0f;
    struct Case {
        Vector3 at;
        int mask;
        QueryTriggerInteraction q;
        bool expected;
    };
    const Case cases[] = {
        {{20, 0, 0}, 1 << 22, QueryTriggerInteraction::UseGlobal, true},
        {{25.5f, 0, 0}, 1 << 22, QueryTriggerInteraction::UseGlobal, true},  // the radius reaches in
        {{27, 0, 0}, 1 << 22, QueryTriggerInteraction::UseGlobal, false},
        {{20, 0, 0}, 1 << 10, QueryTriggerInteraction::UseGlobal, false},
        {{20, 0, 0}, 1 << 22, QueryTriggerInteraction::Ignore, false},
    };
    for (const Case& c : cases) {
        // The end points lie at y 7 and -7, 5 units beyond the region, so the caps of radius 1
        // cannot reach it and the stretch between them decides. At x = 25.5 the gap to the side is
        // 0.5, less than r; at 27 it is 2.
        EXPECT_EQ(Physics::CheckCapsule(c.at + Vector3(0, 7, 0), c.at - Vector3(0, 7, 0), r, c.mask, c.q), c.expected)
            << c.at.x << " mask " << c.mask;
    }
}

TEST_F(Queries, OverlapSphereListsEachColliderOnceAndSeesCompoundChildren) {
    MakeFloor(10);
    GameObject* ball = MakeBall("Ball", {0, 0.5f, 0}, 0.5f, 9);
    ball->GetComponent<Rigidbody>()->SetKinematic(true);
    MakeBox("Away", {10, 0.5f, 0}, {1, 1, 1});
    // The sphere reaches from y -0.5 to 1.5, so it cuts the floor's top at 0 and holds the ball,
    // while Away begins at x = 9.5.
    std::vector<Collider*> found = Physics::OverlapSphere({0, 0.5f, 0}, 1.0f);
    ASSERT_EQ(found.size(), 2u);
    Collider* only[1];
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0.5f, 0}, 1.0f, only, 1 << 9), 1);
    EXPECT_EQ(only[0], ball->GetComponent<SphereCollider>());
    // No step follows, so the next query itself must notice that the collider is off.
    ball->GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(Physics::OverlapSphere({0, 0.5f, 0}, 1.0f, 1 << 9).size(), 0u);
}

// A sync moves only what moved since the last one: every way game code moves a collider (solid,
// trigger, a controller's capsule) or a body (kinematic or not) between two queries must be seen by
// the second one, a move seen once is not lost to a later one, and one moved back after a step is
// found back where it was.
TEST_F(Queries, AColliderOrBodyMovedByItsTransformIsFoundAtItsNewPlaceWithoutAStep) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. The objects come
        // in as arguments since they are rebuilt for each pairing of kind and case.
        void (*move)(GameObject* moved, GameObject* holder);
        bool bodies;  ///< a body's shape does not follow a new scale
    };
    // Each starts at the origin, its holder at (2.5, 0, 0); each move takes it to (5, 0, 0).
    const Case cases[] = {
        {"its position", [](GameObject* m, GameObject*) { m->transform()->SetPosition({5, 0, 0}); }, true},
        {"its local position", [](GameObject* m, GameObject*) { m->transform()->SetLocalPosition({2.5f, 0, 0}); }, true},
        {"its holder's position", [](GameObject*, GameObject* h) { h->transform()->SetPosition({7.5f, 0, 0}); }, true},
        {"its holder's holder", [](GameObject*, GameObject* h) {
             // Top starts at the origin and the world pose is kept, so the new parent moves
             // nothing, as the check in between confirms. Top's own move then adds 5 to everything
             // below it.
             GameObject* top = GameObject::Create("Top");
             h->transform()->SetParent(top->transform(), true);
             EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f));
             top->transform()->SetPosition({5, 0, 0});
         }, true},
        {"its holder's turn", [](GameObject*, GameObject* h) { h->transform()->SetRotation(Quaternion::Euler(0, 180, 0)); }, true},
        {"its holder's turn, read by another first", [](GameObject* m, GameObject* h) {
             // The child is 2.5 to the left of its holder, so half a turn puts it 2.5 to the
             // right, at 5. Reading the position here must not use up the notice of the move
             // before the query gets it.
             h->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
             (void)m->transform()->position();
         }, true},
        {"a new holder", [](GameObject* m, GameObject*) {
             // The local offset of -2.5 is kept under the new parent, which gives 7.5 - 2.5 = 5.
             GameObject* other = GameObject::Create("Other");
             other->transform()->SetPosition({7.5f, 0, 0});
             m->transform()->SetParent(other->transform(), false);
         }, true},
        {"two moves, the first one seen", [](GameObject* m, GameObject*) {
             m->transform()->SetPosition({9, 0, 0});
             EXPECT_TRUE(Physics::CheckSphere({9, 0, 0}, 0.1f));
             m->transform()->SetPosition({5, 0, 0});
         }, true},
        {"a move while disabled", [](GameObject* m, GameObject*) {
             m->SetActive(false);
             m->transform()->SetPosition({5, 0, 0});
             m->SetActive(true);
         }, true},
        {"a new scale, then its holder's move", [](GameObject* m, GameObject* h) {
             // The second probe covers x 0.35 to 0.45: inside the old half-width of 0.5, outside
             // the new one of 0.25.
             m->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
             EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f));
             EXPECT_FALSE(Physics::CheckSphere({0.4f, 0, 0}, 0.05f)) << "half its size";
             h->transform()->SetPosition({7.5f, 0, 0});
         }, false},
    };
    const char* kinds[] = {"a box", "a trigger", "a capsule", "a kinematic body", "a body"};
    for (const char* kind : kinds)
        for (const Case& c : cases) {
            // Matches both "a kinematic body" and "a body".
            const bool body = std::string(kind).find("body") != std::string::npos;
            if (body && !c.bodies) continue;
            // Hides the fixture's world, so each pairing starts without colliders left over from
            // the one before.
            TestWorld world;
            const std::string what = std::string(c.what) + ", " + kind;
            GameObject* holder = GameObject::Create("Holder");
            holder->transform()->SetPosition({2.5f, 0, 0});
            GameObject* moved = nullptr;
            if (std::string(kind) == "a capsule") {
                moved = GameObject::Create("Capsule");
                auto* cc = moved->AddComponent<CharacterController>();
                cc->SetRadius(0.5f);
                cc->SetHeight(1.5f);
            } else if (body) {
                moved = MakeBall("Ball", {0, 0, 0}, 0.5f);
                moved->GetComponent<Rigidbody>()->SetKinematic(std::string(kind) == "a kinematic body");
            } else {
                moved = MakeBox("Box", {0, 0, 0}, {1, 1, 1}, 0, std::string(kind) == "a trigger");
            }
            // Keeping the world pose leaves the object at the origin with a local offset of -2.5,
            // which the expected place of 5 relies on in several cases.
            moved->transform()->SetParent(holder->transform(), true);
            // This query is also the earlier sync: the move that follows has to be noticed against
            // what it recorded.
            EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f)) << what;
            c.move(moved, holder);
            EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.1f)) << what;
            EXPECT_TRUE(Physics::CheckSphere({5, 0, 0}, 0.1f)) << what;
            if (std::string(kind) == "a body") continue;  // a step would let it fall
            // Moved back through its holder, after a step.
            world.Step();
            // The parent is asked for again because the "a new holder" case has replaced it.
            // Shifting it by -5 brings the child from 5 back to 0 whatever the parent's turn.
            Transform* up = moved->transform()->parent();
            up->SetPosition(up->position() - Vector3(5, 0, 0));
            EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f)) << what << ", moved back";
            EXPECT_FALSE(Physics::CheckSphere({5, 0, 0}, 0.1f)) << what << ", moved back";
        }
}

// A sync looks only at the bodies and objects that moved since the sync before, however many colliders
// stand still around them: nothing for a query after no move, one for a moved capsule, a body and its
// trigger, each of a holder's colliders, and the same with ten times the still colliders.
TEST(QuerySyncs, ASyncLooksOnlyAtWhatMovedHoweverManyCollidersStandStill) {
    for (const int still : {20, 200}) {
        TestWorld world;
        // Rows of 20 boxes, 3 apart: one row for 20, ten rows for 200.
        for (int i = 0; i < still; ++i) MakeBox("Still", {static_cast<float>(i % 20) * 3, -2, static_cast<float>(i / 20) * 3}, {1, 1, 1});
        GameObject* capsule = GameObject::Create("Capsule");
        capsule->AddComponent<CharacterController>()->SetRadius(0.5f);
        GameObject* ball = MakeBall("Ball", {10, 5, 0}, 0.5f);
        ball->GetComponent<Rigidbody>()->SetKinematic(true);
        GameObject* sensor = GameObject::Create("Sensor");
        sensor->transform()->SetParent(ball->transform(), false);
        auto* trigger = sensor->AddComponent<SphereCollider>();
        trigger->SetRadius(1.0f);
        trigger->SetTrigger(true);
        GameObject* holder = GameObject::Create("Holder");
        for (int i = 0; i < 10; ++i) MakeBox("Held", {20.0f + i * 2, 5, 0}, {1, 1, 1})->transform()->SetParent(holder->transform(), true);
        PhysicsWorld& physics = PhysicsWorld::Get();
        struct Case {
            const char* what;
            std::function<void()> move;
            // Expected growth of syncedEntryCount over the one query that follows the move.
            uint64_t looked;
        };
        // The body counts 2 for itself and its trigger. The holder has no collider, so its move
        // counts just the ten boxes below it.
        const Case cases[] = {
            {"no move", [] {}, 0},
            {"the capsule", [&] { capsule->transform()->SetPosition({0, 3, 4}); }, 1},
            {"the capsule and back", [&] {
                 // Two moves before one query count once, and they count although the capsule ends
                 // where it began.
                 capsule->transform()->SetPosition({0, 3, 8});
                 capsule->transform()->SetPosition({0, 3, 4});
             }, 1},
            {"the body", [&] { ball->transform()->SetPosition({12, 5, 0}); }, 2},
            {"the holder", [&] { holder->transform()->SetPosition({0, 0, 3}); }, 10},
            {"no move again", [] {}, 0},
        };
        (void)Physics::CheckSphere({0, 0, 0}, 0.1f);
        // The query above takes in the making of the scene, so that work is not charged to the
        // first case.
        for (const Case& c : cases) {
            // The counter runs on from case to case, so each case is measured as a difference.
            const uint64_t before = physics.syncedEntryCount();
            c.move();
            (void)Physics::CheckSphere({0, 0, 0}, 0.1f);
            EXPECT_EQ(physics.syncedEntryCount() - before, c.looked) << c.what << " among " << still;
        }
    }
}

}  // namespace
}  // namespace cs::test
