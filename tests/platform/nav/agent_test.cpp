/*
 * Drives NavMeshAgent across a flat court and checks where it ends up and what it reports on the
 * way. The fixture builds the court surface, and each test adds its obstacles and agents, sets
 * destinations and steps the world. Paths are planned and agents moved during those steps, so a
 * test reads positions only after stepping. Geometry added after SetUp needs another
 * SurfaceEnabled call, made before the agent is created, for the mesh to take it in.
 */
#include <gtest/gtest.h>

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavMeshWorld.h"
#include "platform/physics/BoxCollider.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

class Agents : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* court = GameObject::Create("Court");
        surface = court->AddComponent<NavMeshSurface>();
        surface->size = {40, 0, 20};
        surface->agentRadius = 0.5f;
        surface->agentHeight = 2.0f;
        // AddComponent enabled the surface before its fields were set: mark it for a rebuild.
        NavMeshWorld::Get().SurfaceEnabled(surface);
    }
    // The position is set before the component is added, so the agent starts on the mesh at that
    // spot; tests query it straight away without a step. An acceleration of 50 reaches the default
    // speed of 5 in about 0.1 seconds, so travel times can be estimated as distance over speed.
    NavMeshAgent* MakeAgent(const std::string& name, Vector3 at, float speed = 5.0f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* a = go->AddComponent<NavMeshAgent>();
        a->SetSpeed(speed);
        a->SetAcceleration(50.0f);
        a->SetRadius(0.5f);
        a->angularSpeed = 800.0f;
        return a;
    }
    TestWorld world;
    NavMeshSurface* surface = nullptr;
};

TEST_F(Agents, WalksToAPointOnAFlatCourtAndStopsWithinItsStoppingDistance) {
    NavMeshAgent* a = MakeAgent("Walker", {-10, 0, 0});
    ASSERT_TRUE(a->isOnNavMesh());
    a->stoppingDistance = 0.5f;
    ASSERT_TRUE(a->SetDestination({10, 0, 3}));
    // Accepting a destination only queues the work: until the next step the path is pending and
    // the remaining distance is unknown, reported as infinity.
    EXPECT_TRUE(a->pathPending());
    EXPECT_EQ(a->remainingDistance(), Mathf::Infinity);
    world.Step();
    EXPECT_TRUE(a->hasPath());
    // The straight line from (-10, 0) to (10, 3) is sqrt(400 + 9), about 20.2 units.
    EXPECT_NEAR(a->remainingDistance(), std::sqrt(20.0f * 20.0f + 9.0f), 0.5f);
    world.StepSeconds(1.0f);
    const Vector3 mid = a->transform()->position();
    EXPECT_GT(mid.x, -6.5f) << "about 5 units in a second";
    EXPECT_NEAR(a->velocity().magnitude(), 5.0f, 0.5f);
    EXPECT_GT(a->transform()->forward().x, 0.9f) << "turned to face its way";
    world.StepSeconds(5.0f);
    const Vector3 end = a->transform()->position();
    // Height is dropped so that only the distance along the floor counts against the stopping
    // distance.
    const float left = Vector3::Distance({end.x, 0, end.z}, {10, 0, 3});
    EXPECT_LE(left, 0.5f + 0.15f);
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_LT(a->velocity().magnitude(), 0.01f);
}

TEST_F(Agents, WarpPlacesAtOnceAndDropsThePath) {
    NavMeshAgent* a = MakeAgent("Walker", {-10, 0, 0});
    a->SetDestination({10, 0, 0});
    world.StepSeconds(0.5f);
    ASSERT_TRUE(a->Warp({3, 0, -4}));
    EXPECT_NEAR(a->transform()->position().x, 3.0f, 0.05f);
    EXPECT_NEAR(a->transform()->position().z, -4.0f, 0.05f);
    EXPECT_FALSE(a->hasPath());
    // Stepping on shows that the old destination at x = 10 no longer pulls the agent.
    world.StepSeconds(0.5f);
    EXPECT_NEAR(a->transform()->position().x, 3.0f, 0.05f) << "no path after a warp";
    EXPECT_FALSE(a->SetDestination({100, 0, 100})) << "off the court";
}

TEST_F(Agents, ContinuesFromWhereGameCodeMovedIt) {
    NavMeshAgent* a = MakeAgent("Walker", {-10, 0, 0});
    a->SetDestination({10, 0, 0});
    world.StepSeconds(0.5f);
    // Moved in the middle of a walk, with no new SetDestination: the agent must keep its goal and
    // go on from here. The remaining 11.7 units take about 2.3 of the 4 seconds allowed below.
    a->transform()->SetPosition({0, 0, -6});
    world.Step();
    const Vector3 p = a->transform()->position();
    EXPECT_NEAR(p.z, -6.0f, 0.3f);
    EXPECT_NEAR(p.x, 0.0f, 0.3f);
    world.StepSeconds(4.0f);
    EXPECT_LT(Vector3::Distance(a->transform()->position(), {10, 0, 0}), 0.3f);
}

TEST_F(Agents, AgentNotDrivingItsObjectFollowsTheTransform) {
    NavMeshAgent* a = MakeAgent("Walker", {-10, 0, 0});
    a->updatePosition = false;
    a->updateRotation = false;
    a->transform()->SetPosition({5, 0, 5});
    world.Step();
    EXPECT_NEAR(a->nextPosition().x, 5.0f, 0.05f);
    EXPECT_FLOAT_EQ(a->transform()->position().x, 5.0f);
}

TEST_F(Agents, TwoAgentsWalkingHeadOnAvoidEachOther) {
    NavMeshAgent* a = MakeAgent("A", {-8, 0, 0});
    NavMeshAgent* b = MakeAgent("B", {8, 0, 0.05f});
    a->SetObstacleAvoidanceType(ObstacleAvoidanceType::LowQualityObstacleAvoidance);
    a->SetDestination({8, 0, 0});
    b->SetDestination({-8, 0, 0});
    float closest = 100.0f;
    for (int i = 0; i < 60 * 8; ++i) {
        world.Step();
        // Sampled on every step, since the closest approach comes midway and the end positions
        // would not show it.
        closest = std::min(closest, Vector3::Distance(a->transform()->position(), b->transform()->position()));
    }
    EXPECT_GT(closest, 0.8f) << "radii 0.5 each: they must pass, not walk through each other";
    EXPECT_LT(Vector3::Distance(a->transform()->position(), {8, 0, 0}), 0.5f);
    EXPECT_LT(Vector3::Distance(b->transform()->position(), {-8, 0, 0}), 0.5f);
}

// A stopped agent whose object the game moves stands out of the crowd's step where the game puts it:
// still at once, and unpushed by an agent walking into it; an agent that avoids others still goes
// round it, and once the game hands it back to the crowd it walks on to its destination.
TEST_F(Agents, AStoppedAgentTheGameMovesStandsWhereItIsPutAndIsStillWalkedAround) {
    NavMeshAgent* held = MakeAgent("Held", {-10, 0, 0});
    ASSERT_TRUE(held->SetDestination({10, 0, 0}));
    world.StepSeconds(0.5f);
    ASSERT_GT(held->velocity().magnitude(), 1.0f);
    held->SetStopped(true);
    // With updatePosition off the agent takes its place from the transform, so the SetPosition
    // below decides where it stands.
    held->updatePosition = false;
    world.Step();
    EXPECT_EQ(held->velocity().magnitude(), 0.0f) << "standing at once";
    held->transform()->SetPosition({0, 0, 0});
    // The first walker ignores others and may pass through, so only the held agent's stillness is
    // checked; the second must also keep its distance.
    for (const bool avoids : {false, true}) {
        NavMeshAgent* walker = MakeAgent(avoids ? "Avoider" : "Walker", {-6, 0, 0.1f});
        walker->SetObstacleAvoidanceType(avoids ? ObstacleAvoidanceType::LowQualityObstacleAvoidance
                                                : ObstacleAvoidanceType::NoObstacleAvoidance);
        ASSERT_TRUE(walker->SetDestination({6, 0, 0}));
        float closest = 100.0f;
        bool unmoved = true;
        // Stops at the first push, so a failure is reported once and not for every later frame.
        for (int i = 0; i < 60 * 5 && unmoved; ++i) {
            world.Step();
            // Compared exactly, because even a tiny push by the crowd counts as a failure.
            unmoved = held->nextPosition().x == 0.0f && held->nextPosition().z == 0.0f;
            EXPECT_TRUE(unmoved) << walker->gameObject()->name() << " pushed it on frame " << i;
            closest = std::min(closest, Vector3::Distance(walker->transform()->position(), {0, 0, 0}));
        }
        if (avoids) {
            EXPECT_GT(closest, 0.8f) << "radii 0.5 each: walked round it";
        }
        EXPECT_LT(Vector3::Distance(walker->transform()->position(), {6, 0, 0}), 0.5f) << walker->gameObject()->name();
        // Removed at once so that the next walker meets only the held agent.
        DestroyImmediate(walker->gameObject());
    }
    held->transform()->SetPosition({2, 0, 3});
    world.Step();
    EXPECT_NEAR(held->nextPosition().x, 2.0f, 1e-4f) << "moved by the game";
    held->updatePosition = true;
    // No destination is set again: the one given before the stop must have survived it.
    held->SetStopped(false);
    world.StepSeconds(5.0f);
    EXPECT_LT(Vector3::Distance(held->transform()->position(), {10, 0, 0}), 0.5f) << "walked on to its destination";
}

TEST_F(Agents, AFloorTooLargeForTheGridGivesNoNavMeshAndOneLogLine) {
    GameObject* slab = GameObject::Create("Slab");
    slab->transform()->SetParent(surface->transform());
    slab->AddComponent<BoxCollider>()->SetSize({1e30f, 1, 1e30f});
    NavMeshWorld::Get().SurfaceEnabled(surface);
    NavMeshAgent* a = MakeAgent("Walker", {0, 0, 0});
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({5, 0, 0}));
    world.Step(3);
    // Creating the agent, setting a destination and three steps must together log the failure only
    // once.
    EXPECT_EQ(world.log().CountContaining("NavMesh: the walkable area is too large"), 1);
}

TEST_F(Agents, WalksAroundABoxObstacleOnTheCourt) {
    GameObject* block = GameObject::Create("Block");
    block->transform()->SetParent(surface->transform());
    block->transform()->SetPosition({0, 1, 0});
    // Centred at y = 1 with height 2, the block rests on the floor and covers z from -6 to 6,
    // leaving a lane on either side of the 20 wide court.
    block->AddComponent<BoxCollider>()->SetSize({2, 2, 12});
    NavMeshWorld::Get().SurfaceEnabled(surface);
    NavMeshAgent* a = MakeAgent("Walker", {-6, 0, 0});
    a->SetDestination({6, 0, 0});
    float widest = 0;
    for (int i = 0; i < 60 * 6; ++i) {
        world.Step();
        const Vector3 p = a->transform()->position();
        // Only samples level with the block, x between -1 and 1, count, so the value shows how far
        // out the agent was while passing it.
        if (std::fabs(p.x) < 1.0f) widest = std::max(widest, std::fabs(p.z));
    }
    EXPECT_GT(widest, 6.0f) << "it went around the block";
    EXPECT_LT(Vector3::Distance(a->transform()->position(), {6, 0, 0}), 0.5f);
}

TEST_F(Agents, DestinationBehindAWallGivesAPartialPathThatEndsAtTheWall) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetParent(surface->transform());
    wall->transform()->SetPosition({0, 2, 0});
    wall->AddComponent<BoxCollider>()->SetSize({1, 4, 30});  // wider than the court: two halves
    NavMeshWorld::Get().SurfaceEnabled(surface);
    NavMeshAgent* a = MakeAgent("Walker", {-10, 0, 0});
    // Accepted although the far half cannot be reached; the partial status shows up after the
    // step.
    ASSERT_TRUE(a->SetDestination({10, 0, 0}));
    world.Step();
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
    world.StepSeconds(5.0f);
    // The wall's near face is at x = -0.5, and the agent's radius should hold its centre somewhat
    // short of that.
    EXPECT_LT(a->transform()->position().x, -0.5f);
    EXPECT_GT(a->transform()->position().x, -2.5f) << "it walked up to the wall";
}

}  // namespace
}  // namespace cs::test
