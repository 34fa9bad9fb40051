/*
 * Runs cloth nets against spheres and checks how far their mesh vertices move. Most tests load the
 * ClothNets scene, where one net lists a ball as its collider and the other net does not list the
 * ball near it; the capsule test builds its own net. The cloth writes its result into the mesh
 * held by the MeshFilter, so the tests read that mesh after each step and compare it with a copy
 * taken earlier. A fixed frame time of 0.02 keeps step counts and seconds in line.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/physics/Cloth.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace cs::test {
namespace {

/// Largest distance of a mesh's vertices from where they started, and the nearest any comes to a point.
struct MeshWatch {
    const Mesh* mesh;
    std::vector<Vector3> start;
    // Copies the vertices now but keeps only a pointer to the mesh, so make the watch before the
    // first step and keep the mesh alive while it is used.
    explicit MeshWatch(const Mesh* m) : mesh(m), start(m->vertices()) {}
    // Pairs vertices by index and measures in the mesh's own space, so moving or turning the
    // object alone does not count as movement.
    float Moved() const {
        float most = 0;
        for (size_t i = 0; i < start.size(); ++i) most = std::max(most, (mesh->vertices()[i] - start[i]).magnitude());
        return most;
    }
};

// Brings each vertex to world space before measuring, so the object's scale counts. Only vertices
// are tested, not the faces between them; a mesh without vertices gives 1e9.
float NearestTo(const Mesh& m, const Transform& t, const Vector3& world) {
    float nearest = 1e9f;
    for (const Vector3& v : m.vertices()) nearest = std::min(nearest, (t.TransformPoint(v) - world).magnitude());
    return nearest;
}

TEST(ClothNet, HangsFromItsRimAndIsPushedOnlyByTheSpheresItLists) {
    TestWorld world;
    ASSERT_TRUE(world.Load("ClothNets"));
    world.frameDelta = 0.02f;
    GameObject* net = world.Find("Net");
    GameObject* ball = world.Find("Ball");
    const Mesh* mesh = net->GetComponent<MeshFilter>()->sharedMesh().get();
    const Mesh* other = world.Find("Other Net")->GetComponent<MeshFilter>()->sharedMesh().get();
    ASSERT_NE(mesh, Mesh::Primitive(PrimitiveType::Net).get()) << "the cloth moves its own copy, not the shared primitive";
    EXPECT_EQ(net->GetComponent<MeshRenderer>()->DrawMesh(), mesh) << "and the renderer draws that copy";
    ASSERT_EQ(net->GetComponent<Cloth>()->sphereColliders().size(), 1u);

    MeshWatch listed(mesh), unlisted(other);
    float deepest = 1e9f, listedMoved = 0, unlistedMoved = 0;
    // 60 steps of 0.02 cover 1.2 seconds. The peaks are gathered at each step because a net can
    // swing back before the last one.
    for (int i = 0; i < 60; ++i) {
        world.Step();
        const Vector3 c = ball->transform()->position();
        // Depth is sampled only while the ball's centre is between heights 9 and 10.
        if (c.y < 10.0f && c.y > 9.0f) deepest = std::min(deepest, NearestTo(*mesh, *net->transform(), c));
        listedMoved = std::max(listedMoved, listed.Moved());
        unlistedMoved = std::max(unlistedMoved, unlisted.Moved());
    }
    EXPECT_GT(listedMoved, 0.15f) << "the ball it lists pushes the net aside";
    // The limit is not zero because a net with gravity sags a little even when nothing touches it.
    EXPECT_LT(unlistedMoved, 0.1f) << "a ball it does not list falls through untouched";
    // Vertices may sink up to 0.15 into the ball: 0.6 radius less 0.45.
    EXPECT_GT(deepest, 0.45f) << "no vertex stays deep inside the ball (radius 0.6)";
    EXPECT_LT(world.Find("Other Ball")->transform()->position().y, 8.0f) << "the cloth never stops a ball";
    // Rim vertices are those whose starting local y is exactly 0. The test uses the starting copy,
    // since the live vertices may have moved.
    for (size_t i = 0; i < mesh->vertices().size(); ++i)
        if (listed.start[i].y == 0.0f) {
            EXPECT_LT((mesh->vertices()[i] - listed.start[i]).magnitude(), 1e-4f) << "rim vertex " << i << " moved";
        }
}

TEST(ClothNet, RimFollowsItsObjectAndDisablingRestoresTheRestShape) {
    TestWorld world;
    ASSERT_TRUE(world.Load("ClothNets"));
    world.frameDelta = 0.02f;
    GameObject* net = world.Find("Net");
    const Mesh* mesh = net->GetComponent<MeshFilter>()->sharedMesh().get();
    // A copy, taken before the first step, because the cloth changes this same mesh in place.
    const std::vector<Vector3> rest = mesh->vertices();
    world.Step(5);
    net->transform()->SetPosition({0, 12, 0});
    world.Step(20);
    float lowestRim = 1e9f, highestRim = -1e9f;
    for (size_t i = 0; i < rest.size(); ++i)
        if (rest[i].y == 0.0f) {
            // Taken to world space, since the rim stays fixed relative to the object and the
            // object has moved. Lowest and highest both near 12 mean that the whole rim followed.
            const float y = net->transform()->TransformPoint(mesh->vertices()[i]).y;
            lowestRim = std::min(lowestRim, y);
            highestRim = std::max(highestRim, y);
        }
    EXPECT_NEAR(lowestRim, 12.0f, 1e-3f);
    EXPECT_NEAR(highestRim, 12.0f, 1e-3f);
    net->GetComponent<Cloth>()->SetEnabled(false);
    // Checked with no step in between and with exact equality: disabling itself must put the
    // vertices back.
    EXPECT_EQ(mesh->vertices(), rest);
}

TEST(ClothNet, ATwoSpherePairCollidesAlongTheCapsuleBetweenItsSpheres) {
    TestWorld world;
    world.frameDelta = 0.02f;
    GameObject* net = GameObject::Create("Net");
    net->transform()->SetPosition({0, 10, 0});
    net->transform()->SetLocalScale({1.5f, 1, 1.5f});
    // The mesh is set before the cloth is added, and fetched again only afterwards, because the
    // cloth works on its own copy and not on the shared primitive.
    net->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Net));
    auto sphere = [](const char* name) {
        GameObject* go = GameObject::Create(name);
        auto* s = go->AddComponent<SphereCollider>();
        s->SetRadius(0.3f);
        return s;
    };
    // A bar swept into the net's front wall; its end spheres pass wide of the net (|x| >= 0.9).
    SphereCollider* left = sphere("Left");
    SphereCollider* right = sphere("Right");
    auto* cloth = net->AddComponent<Cloth>();
    // One entry holding both spheres makes a capsule between them.
    cloth->SetSphereColliders({{left, right}});
    const Mesh& mesh = *net->GetComponent<MeshFilter>()->sharedMesh();
    MeshWatch watch(&mesh);
    float moved = 0;
    for (int i = 0; i <= 20; ++i) {
        // Sweeps z from -1.4 to -0.6 in steps of 0.04; at i = 10 the bar is at -1.0. Both ends are
        // placed before the step, so the bar stays parallel to the x axis.
        const float z = -1.4f + 0.8f * static_cast<float>(i) / 20;
        left->transform()->SetPosition({-1.2f, 9.5f, z});
        right->transform()->SetPosition({1.2f, 9.5f, z});
        world.Step();
        moved = std::max(moved, watch.Moved());
    }
    EXPECT_GT(moved, 0.1f) << "the capsule between the spheres pushes the wall";
}

TEST(ClothNet, AFieldMadeAheadMovesTheNetExactlyAsTheFieldMadeWhileTheBallPasses) {
    // Each call plays the same fall in a world of its own and returns the vertices by value, since
    // that world ends with the call.
    auto fall = [](bool ahead) {
        TestWorld world;
        EXPECT_TRUE(world.Load("ClothNets"));
        world.frameDelta = 0.02f;
        GameObject* net = world.Find("Net");
        // Done before the first step, so the field exists before the ball gets near the net.
        if (ahead) net->GetComponent<Cloth>()->MakeFieldAhead(*world.Find("Ball")->GetComponent<SphereCollider>());
        world.Step(60);
        return net->GetComponent<MeshFilter>()->sharedMesh()->vertices();
    };
    const std::vector<Vector3> inPlay = fall(false);
    // Guards the comparison below, which two nets that never moved would also pass.
    EXPECT_NE(inPlay, Mesh::Primitive(PrimitiveType::Net)->vertices()) << "the ball pushed the net";
    EXPECT_EQ(fall(true), inPlay);
}

/// Steps until both nets of the fixture rest; false when they do not within ten seconds.
bool SettleNets(TestWorld& world) {
    Cloth* a = world.Find("Net")->GetComponent<Cloth>();
    Cloth* b = world.Find("Other Net")->GetComponent<Cloth>();
    // At the caller's frame time of 0.02, 500 steps make the ten seconds. The loop may also end by
    // its count, so the return tests both nets again.
    for (int i = 0; i < 500 && !(a->IsSleeping() && b->IsSleeping()); ++i) world.Step();
    return a->IsSleeping() && b->IsSleeping();
}

TEST(ClothNet, SleepsOnceStillAndStaysPutUntilItsObjectItsGravityOrOneOfItsSpheresChanges) {
    struct Case {
        const char* what;
        const char* net;
        void (*disturb)(TestWorld&);
        bool wakes;
    } cases[] = {
        {"a listed sphere comes near", "Net", [](TestWorld& w) { w.Find("Ball")->transform()->SetPosition({0, 9.6f, 0}); }, true},
        {"its object moves", "Net", [](TestWorld& w) { w.Find("Net")->transform()->SetPosition({0.5f, 10, 0}); }, true},
        {"its gravity goes", "Net", [](TestWorld& w) { w.Find("Net")->GetComponent<Cloth>()->useGravity = false; }, true},
        {"an unlisted sphere comes near", "Other Net",
         [](TestWorld& w) { w.Find("Other Ball")->transform()->SetPosition({5, 9.6f, 0}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each case, so one disturbance cannot affect the next.
        TestWorld world;
        ASSERT_TRUE(world.Load("ClothNets"));
        world.frameDelta = 0.02f;
        // Kinematic balls stay where they are put instead of falling through the nets and
        // disturbing them.
        for (const char* ball : {"Ball", "Other Ball"}) world.Find(ball)->GetComponent<Rigidbody>()->SetKinematic(true);
        Cloth* cloth = world.Find(c.net)->GetComponent<Cloth>();
        world.Step();
        EXPECT_FALSE(cloth->IsSleeping()) << "a new net first sags under its own weight";
        ASSERT_TRUE(SettleNets(world));
        const Mesh* mesh = world.Find(c.net)->GetComponent<MeshFilter>()->sharedMesh().get();
        const std::vector<Vector3> resting = mesh->vertices();
        // Exact equality over ten more steps shows that the vertices are left alone, not merely
        // moving slowly.
        world.Step(10);
        EXPECT_EQ(mesh->vertices(), resting) << "asleep, the net is not simulated";
        c.disturb(world);
        // A single step must be enough to wake the net and move its vertices, or, for the unlisted
        // sphere, must leave both unchanged.
        world.Step();
        EXPECT_EQ(!cloth->IsSleeping(), c.wakes);
        EXPECT_EQ(mesh->vertices() != resting, c.wakes);
    }
}

}  // namespace
}  // namespace cs::test
