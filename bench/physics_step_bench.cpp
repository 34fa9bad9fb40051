// One fixed step of a court-like scene: floor, two baskets (rim colliders, hinged rim body, score
// trigger), 30 pooled inactive balls and 4 loose ones, 4 character capsules and 4 nav agents.
// Reports microseconds per step and heap allocations per step; and the syncs into Bullet with one
// player and with four on that court.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "InstructionCounter.h"
#include "platform/content/Register.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavMeshWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace cs::bench {

/// Keeps a loose ball bouncing, as the game's ball upkeep does.
class BenchBall : public Behaviour {
    CS_COMPONENT(BenchBall, Behaviour)
public:
    void OnCollisionEnter(const Collision& c) override {
        if (c.gameObject->layer() != 10) return;
        auto* rb = GetComponent<Rigidbody>();
        Vector3 v = rb->velocity();
        v.y = Mathf::Clamp(v.y, 5.0f, 15.0f);
        rb->SetVelocity(v);
    }
};
CS_REGISTER_COMPONENT(BenchBall)

/// Runs a capsule in a circle every physics step.
class BenchRunner : public Behaviour {
    CS_COMPONENT(BenchRunner, Behaviour)
public:
    float phase = 0.0f;
    void FixedUpdate() override {
        phase += Time::fixedDeltaTime;
        GetComponent<CharacterController>()->Move({std::cos(phase) * 0.15f, -0.2f, std::sin(phase) * 0.15f});
    }
};
CS_REGISTER_COMPONENT(BenchRunner)

namespace {

GameObject* Box(const char* name, Vector3 at, Vector3 size, int layer, bool trigger = false, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    if (parent) go->transform()->SetParent(parent);
    go->transform()->SetPosition(at);
    auto* b = go->AddComponent<BoxCollider>();
    b->SetSize(size);
    b->SetTrigger(trigger);
    return go;
}

GameObject* Ball(Vector3 at, bool active) {
    GameObject* go = GameObject::Create("Ball");
    go->SetLayer(9);
    go->transform()->SetPosition(at);
    go->AddComponent<SphereCollider>()->SetRadius(0.3f);
    GameObject* trigger = GameObject::Create("Ball Trigger");
    trigger->SetLayer(9);
    trigger->transform()->SetParent(go->transform(), false);
    auto* t = trigger->AddComponent<SphereCollider>();
    t->SetRadius(0.45f);
    t->SetTrigger(true);
    go->AddComponent<Rigidbody>()->SetMass(0.6f);
    go->AddComponent<BenchBall>();
    if (!active) go->SetActive(false);
    return go;
}

void Basket(float side) {
    const float x = 42.0f * side;
    Box("Backboard", {x + side * 1.2f, 11, 0}, {0.2f, 3.5f, 6}, 12);
    Box("Ball Trigger 2", {x, 9.6f, 0}, {1.2f, 0.3f, 1.2f}, 12, true);
    GameObject* rim = GameObject::Create("Rim");
    rim->SetLayer(12);
    rim->transform()->SetPosition({x, 10, 0});
    for (int i = 0; i < 4; ++i) {
        const float a = i * Mathf::PI * 0.5f;
        Box("Rim Colliders", {x + std::cos(a) * 0.75f, 10, std::sin(a) * 0.75f}, {0.3f, 0.1f, 0.3f}, 12, false,
            rim->transform());
    }
    auto* rb = rim->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    auto* hinge = rim->AddComponent<HingeJoint>();
    hinge->axis = {0, 0, 1};
    hinge->useSpring = true;
    hinge->spring.spring = 50;
    hinge->spring.damper = 1;
    hinge->Refresh();
}

/// The court's floor, baskets and pooled balls, nothing on it moving.
GameObject* BuildStillCourt() {
    GameObject* court = Box("Floor", {0, -0.5f, 0}, {100, 1, 50}, 10);
    Basket(1.0f);
    Basket(-1.0f);
    for (int i = 0; i < 30; ++i) Ball({0, -20, 0}, false);
    return court;
}

void BuildCourt() {
    GameObject* court = Box("Floor", {0, -0.5f, 0}, {100, 1, 50}, 10);
    auto* surface = court->AddComponent<NavMeshSurface>();
    surface->size = {0, 0, 0};  // the floor box gives the walkable top
    NavMeshWorld::Get().SurfaceEnabled(surface);
    Basket(1.0f);
    Basket(-1.0f);
    for (int i = 0; i < 30; ++i) Ball({0, -20, 0}, false);
    for (int i = 0; i < 4; ++i) Ball({-6.0f + i * 4.0f, 3.0f + i, 2}, true)->GetComponent<Rigidbody>()->SetVelocity({0, 2, 0});
    for (int i = 0; i < 4; ++i) {
        GameObject* p = GameObject::Create("Player");
        p->SetLayer(8);
        p->transform()->SetPosition({-20.0f + i * 10.0f, 3.6f, -8});
        auto* cc = p->AddComponent<CharacterController>();
        cc->SetHeight(7);
        cc->SetRadius(1.25f);
        p->AddComponent<BenchRunner>();
    }
    for (int i = 0; i < 4; ++i) {
        GameObject* p = GameObject::Create("Bot");
        p->transform()->SetPosition({-30.0f + i * 5.0f, 0, 10});
        auto* a = p->AddComponent<NavMeshAgent>();
        a->SetRadius(1.25f);
        a->SetSpeed(8);
        a->SetAcceleration(210);
        a->SetDestination({30.0f - i * 5.0f, 0, -10});
    }
    Physics::IgnoreLayerCollision(8, 12, true);
}

}  // namespace

static void BM_PhysicsFixedStep(benchmark::State& state) {
    Engine engine;
    BuildCourt();
    PhysicsWorld& physics = PhysicsWorld::Get();
    for (int i = 0; i < 100; ++i) engine.Step(0.02f);  // settle: pairs, manifolds, paths
    size_t before = AllocationCount();
    int64_t steps = 0;
    for (auto _ : state) {
        physics.FixedStep(0.02f);
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(steps);
    state.counters["contacts"] = static_cast<double>(physics.contactCount());
}
BENCHMARK(BM_PhysicsFixedStep)->Unit(benchmark::kMicrosecond);

// A whole 0.02 s frame: one fixed step with the capsules' moves, then the agents' crowd step.
static void BM_CourtFrame(benchmark::State& state) {
    Engine engine;
    BuildCourt();
    for (int i = 0; i < 100; ++i) engine.Step(0.02f);
    size_t before = AllocationCount();
    int64_t steps = 0;
    for (auto _ : state) {
        engine.Step(0.02f);
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(steps);
}
BENCHMARK(BM_CourtFrame)->Unit(benchmark::kMicrosecond);

// Syncing into Bullet as players are added to the still court: each frame every player's capsule is
// put where its agent walked (a move of its transform), moves itself (a controller's move, which
// syncs first) and is looked at by a ray from above, and then the world steps, as the game's players
// and bots ask for a sync several times a frame. The syncs look at what moved, so the entries looked
// at a frame and the instructions follow the players, not the court's colliders.
static void BM_SyncIntoBullet(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    Engine engine;
    BuildStillCourt();
    std::vector<CharacterController*> capsules;
    for (int i = 0; i < players; ++i) {
        GameObject* p = GameObject::Create("Player");
        p->SetLayer(8);
        auto* cc = p->AddComponent<CharacterController>();
        cc->SetHeight(7);
        cc->SetRadius(1.25f);
        capsules.push_back(cc);
    }
    Physics::IgnoreLayerCollision(8, 12, true);
    PhysicsWorld& physics = PhysicsWorld::Get();
    int frame = 0;
    auto step = [&] {
        for (int i = 0; i < players; ++i) {
            const float a = static_cast<float>(frame) * 0.05f + static_cast<float>(i) * 1.5f;
            Transform* t = capsules[static_cast<size_t>(i)]->transform();
            t->SetPosition({-20.0f + static_cast<float>(i) * 10.0f + 6.0f * std::cos(a), 3.6f, -8.0f + 6.0f * std::sin(a)});
            capsules[static_cast<size_t>(i)]->Move({0, -0.2f, 0});
            RaycastHit hit;
            Physics::Raycast(t->position() + Vector3(0, 10, 0), Vector3(0, -1, 0), hit, 30.0f, 1 << 10);
        }
        physics.FixedStep(0.02f);
        ++frame;
    };
    for (int i = 0; i < 100; ++i) step();  // settle: pairs, boxes, leaves
    InstructionCounter instructions;
    const uint64_t countedFrom = instructions.Read();
    const uint64_t looked = physics.syncedEntryCount();
    const size_t allocations = AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
    const double n = static_cast<double>(frames);
    const size_t made = AllocationCount() - allocations;  // before the counters' own entries
    state.counters["allocs_per_frame"] = static_cast<double>(made) / n;
    state.counters["entries_synced_per_frame"] = static_cast<double>(physics.syncedEntryCount() - looked) / n;
    state.SetLabel("instructions_per_frame=" +
                   InstructionCounter::PerUnit(instructions.available(), instructions.Read() - countedFrom, n));
}
BENCHMARK(BM_SyncIntoBullet)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace cs::bench
