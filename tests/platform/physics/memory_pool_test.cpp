// The heap Bullet allocates from: aligned blocks of the asked size, reused once freed; the boxes the
// world keeps in Bullet's broadphase; the entries the physics layer keeps per component.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/BulletBridge.h"
#include "platform/physics/BulletMemoryPool.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/CollisionFilter.h"
#include "platform/physics/PhysicsState.h"

namespace cs::test {
namespace {

TEST(BulletMemoryPool, BlocksAreAlignedWholeAndReusedOnceFreed) {
    struct Case {
        size_t size;
        int alignment;
    };
    const Case cases[] = {{1, 16}, {24, 4}, {100, 32}, {5000, 64}, {65536, 128}, {10u << 20, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        void* block = BulletMemoryPool::Allocate(c.size, c.alignment);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % static_cast<uintptr_t>(c.alignment < 16 ? 16 : c.alignment), 0u);
        std::memset(block, 0xab, c.size);  // the whole size is the caller's (the sanitizer build checks it)
        BulletMemoryPool::Free(block);
        const size_t made = BulletMemoryPool::BlocksMade();
        void* again = BulletMemoryPool::Allocate(c.size, c.alignment);
        if (c.size < (1u << 20)) {
            EXPECT_EQ(BulletMemoryPool::BlocksMade(), made) << "a freed block of the size serves";
        }
        BulletMemoryPool::Free(again);
    }
    // Many live blocks of one size are distinct; after they are freed, as many again need no new ones.
    std::vector<void*> live;
    for (int i = 0; i < 64; ++i) live.push_back(BulletMemoryPool::Allocate(200, 16));
    for (size_t i = 1; i < live.size(); ++i) EXPECT_NE(live[i], live[i - 1]);
    for (void* p : live) BulletMemoryPool::Free(p);
    const size_t made = BulletMemoryPool::BlocksMade();
    for (void*& p : live) p = BulletMemoryPool::Allocate(200, 16);
    EXPECT_EQ(BulletMemoryPool::BlocksMade(), made);
    for (void* p : live) BulletMemoryPool::Free(p);
    BulletMemoryPool::Free(nullptr);
}

TEST(BulletMemoryPool, ASizeThatRunsDryTakesItsBlocksManyAtOnce) {
    // 1000 live blocks of 100 bytes (128-byte blocks, 128 to a 16 kB slab) take a few slabs, not 1000 blocks.
    std::vector<void*> live;
    const size_t made = BulletMemoryPool::BlocksMade();
    for (int i = 0; i < 1000; ++i) live.push_back(BulletMemoryPool::Allocate(100, 16));
    EXPECT_LE(BulletMemoryPool::BlocksMade() - made, 1000u / 128u + 1u);
    for (void* p : live) BulletMemoryPool::Free(p);
}

TEST(BulletMemoryPool, AfterASceneLoadsEverySmallSizeHasASlabOfSpareBlocks) {
    // A world that then makes a slab's worth of blocks of a size (a broken backboard's bodies) takes
    // nothing more from the C allocator.
    for (const size_t size : {8u, 100u, 700u, 3000u}) {
        SCOPED_TRACE(size);
        BulletMemoryPool::KeepSpareBlocks();
        const size_t made = BulletMemoryPool::BlocksMade();
        size_t block = 32;
        while (block < size + 16 + 8) block *= 2;
        std::vector<void*> live;
        for (size_t k = 0; k < (16u << 10) / block; ++k) live.push_back(BulletMemoryPool::Allocate(size, 16));
        EXPECT_EQ(BulletMemoryPool::BlocksMade(), made);
        for (void* p : live) BulletMemoryPool::Free(p);
    }
}

TEST(BulletMemoryPool, AfterASceneLoadsSixtyFourCompoundPairsFindTheirNodeStacks) {
    // Bullet's compound collision reserves a stack of 64 tree nodes on a pair's first collision.
    BulletMemoryPool::KeepSpareBlocks();
    const size_t made = BulletMemoryPool::BlocksMade();
    std::vector<void*> live;
    for (int k = 0; k < 64; ++k) live.push_back(BulletMemoryPool::Allocate(64 * sizeof(void*), 16));
    EXPECT_EQ(BulletMemoryPool::BlocksMade(), made);
    for (void* p : live) BulletMemoryPool::Free(p);
}

TEST(BulletWorldBounds, EveryBoxIsTheOneBulletMakesAfterSmallMovesTeleportsAndSteps) {
    CollisionFilter filter;
    BulletWorld world(filter);
    btBoxShape block(btVector3(2, 0.5f, 2));
    btCapsuleShape capsule(0.4f, 1.2f);
    btSphereShape sphere(0.12f);
    btCollisionObject floor, mover;
    floor.setCollisionShape(&block);
    floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    mover.setCollisionShape(&capsule);
    mover.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    world.AddObject(&floor, true);
    world.AddObject(&mover, false);
    btRigidBody ball(btRigidBody::btRigidBodyConstructionInfo(0.6f, nullptr, &sphere, btVector3(0.01f, 0.01f, 0.01f)));
    ball.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 3, 0)));
    world.AddBody(&ball);
    ball.setLinearVelocity(btVector3(4, 1, 0));
    // Ours first, then Bullet's own update on the same pose: the box and the stage must not change.
    auto expectBulletsBox = [&](btCollisionObject& o, const char* what) {
        world.UpdateBounds(&o);
        const auto* proxy = static_cast<const btDbvtProxy*>(o.getBroadphaseHandle());
        const btVector3 lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;
        const int stage = proxy->stage;
        world.world().updateSingleAabb(&o);
        EXPECT_TRUE(lo == proxy->m_aabbMin && hi == proxy->m_aabbMax) << what;
        EXPECT_EQ(stage, proxy->stage) << what;
    };
    // The box a step left, against Bullet's own update on the same pose.
    auto expectStepLeftBulletsBox = [&](btCollisionObject& o, const char* what) {
        const auto* proxy = static_cast<const btDbvtProxy*>(o.getBroadphaseHandle());
        const btVector3 lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;
        world.world().updateSingleAabb(&o);
        EXPECT_TRUE(lo == proxy->m_aabbMin && hi == proxy->m_aabbMax) << what;
    };
    for (int step = 0; step < 30; ++step) {
        mover.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.01f * step, 1, 0)));
        expectBulletsBox(mover, "a small move");
        expectBulletsBox(floor, "a static object");
        world.Step(1.0f / 50.0f);
        expectBulletsBox(ball, "a moving body's swept box");
        expectStepLeftBulletsBox(floor, "a static object after a step");
        // Moved with no update of ours: the step finds the new box.
        mover.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.5f - 0.02f * step, 1, 0.3f)));
        world.Step(1.0f / 50.0f);
        expectStepLeftBulletsBox(mover, "a kinematic object moved before a step");
        world.Step(1.0f / 50.0f);
        expectStepLeftBulletsBox(mover, "a kinematic object left in place");
    }
    mover.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(40, 1, 0)));
    expectBulletsBox(mover, "a teleport");
    world.RemoveBody(&ball);
    world.RemoveObject(&mover);
    world.RemoveObject(&floor);
}

// Our update of a box that leaves its broadphase leaf against Bullet's own (setAabb) in a second world
// given the same objects and moves: the leaves, stages and counts must stay the same through small
// moves, teleports, moves back and steps. A move looks for no pairs (the list stays as the last step
// left it); each step finds every pair of leaves that meet, each once.
TEST(BulletWorldBounds, AMovedBoxLeavesItsLeafAsBulletsOwnUpdateDoesAndItsPairsAreFoundAtTheStep) {
    CollisionFilter filter;
    BulletWorld ours(filter);
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld bullets(&dispatcher, &broadphase, &config);
    btBoxShape block(btVector3(2, 0.5f, 2));
    btCapsuleShape capsule(0.4f, 1.2f);
    constexpr int kObjects = 9, kStill = 3;
    btCollisionObject mine[kObjects], theirs[kObjects];
    for (int i = 0; i < kObjects; ++i) {
        const bool still = i < kStill;
        for (btCollisionObject* o : {&mine[i], &theirs[i]}) {
            o->setCollisionShape(still ? static_cast<btCollisionShape*>(&block) : &capsule);
            o->setCollisionFlags(still ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(4.0f * i, still ? 0 : 1, 0)));
        }
        ours.AddObject(&mine[i], still);
        bullets.addCollisionObject(&theirs[i], still ? BulletWorld::kStaticGroup : BulletWorld::kMovingGroup,
                                   still ? BulletWorld::kMovingGroup : BulletWorld::kAllGroups);
    }
    auto& mineBp = static_cast<btDbvtBroadphase&>(*ours.world().getBroadphase());
    using Pairs = std::vector<std::pair<long, long>>;
    auto pairs = [&] {
        Pairs list;
        const btBroadphasePairArray& a = mineBp.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < a.size(); ++i) {
            const long x = static_cast<const btCollisionObject*>(a[i].m_pProxy0->m_clientObject) - mine;
            const long y = static_cast<const btCollisionObject*>(a[i].m_pProxy1->m_clientObject) - mine;
            list.emplace_back(std::min(x, y), std::max(x, y));
        }
        return list;
    };
    auto leaf = [&](int i) { return static_cast<const btDbvtProxy*>(mine[i].getBroadphaseHandle())->leaf; };
    auto expectTheSameLeaves = [&](const std::string& what) {
        EXPECT_EQ(mineBp.m_updates_call, broadphase.m_updates_call) << what;
        EXPECT_EQ(mineBp.m_updates_done, broadphase.m_updates_done) << what;
        for (int i = 0; i < kObjects; ++i) {
            const auto* b = static_cast<const btDbvtProxy*>(theirs[i].getBroadphaseHandle());
            EXPECT_EQ(static_cast<const btDbvtProxy*>(mine[i].getBroadphaseHandle())->stage, b->stage) << what << ", object " << i;
            EXPECT_TRUE(leaf(i)->volume.Mins() == b->leaf->volume.Mins() && leaf(i)->volume.Maxs() == b->leaf->volume.Maxs())
                << what << ", object " << i;
        }
    };
    auto expectEveryMeetingPairOnce = [&](const std::string& what) {
        Pairs list = pairs();
        std::sort(list.begin(), list.end());
        EXPECT_EQ(std::adjacent_find(list.begin(), list.end()), list.end()) << what << ": a pair twice";
        for (int i = 0; i < kObjects; ++i)
            for (int j = std::max(i + 1, kStill); j < kObjects; ++j)
                if (Intersect(leaf(i)->volume, leaf(j)->volume)) {
                    EXPECT_TRUE(std::binary_search(list.begin(), list.end(), std::pair<long, long>(i, j)))
                        << what << ": objects " << i << " and " << j << " meet";
                }
    };
    uint32_t seed = 7;
    auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    Pairs afterStep = pairs();
    int met = 0;
    for (int move = 0; move < 300; ++move) {
        const int i = kStill + static_cast<int>(next() % (kObjects - kStill));
        const btVector3 at = mine[i].getWorldTransform().getOrigin();
        const int how = static_cast<int>(next() % 4);
        // A small step, a stride, a teleport across the court or back to the start.
        const btVector3 to = how == 0   ? at + btVector3(0.05f, 0, 0.02f)
                             : how == 1 ? at + btVector3((static_cast<float>(next() % 200) - 100.0f) * 0.02f, 0, 0.8f)
                             : how == 2 ? btVector3(static_cast<float>(next() % 40), 1, static_cast<float>(next() % 10))
                                        : btVector3(4.0f * i, 1, 0);
        for (btCollisionObject* o : {&mine[i], &theirs[i]}) o->setWorldTransform(btTransform(btQuaternion::getIdentity(), to));
        ours.UpdateBounds(&mine[i]);
        bullets.updateSingleAabb(&theirs[i]);
        expectTheSameLeaves("move " + std::to_string(move));
        EXPECT_EQ(pairs(), afterStep) << "move " << move << " looked for pairs";
        if (move % 5 == 4) {
            ours.Step(1.0f / 50.0f);
            bullets.performDiscreteCollisionDetection();
            expectTheSameLeaves("step after move " + std::to_string(move));
            expectEveryMeetingPairOnce("step after move " + std::to_string(move));
            afterStep = pairs();
            met += static_cast<int>(afterStep.size());
        }
        if (HasFailure()) break;
    }
    EXPECT_GT(met, 10) << "the moves make pairs";
    for (int i = 0; i < kObjects; ++i) {
        ours.RemoveObject(&mine[i]);
        bullets.removeCollisionObject(&theirs[i]);
    }
}

TEST(PhysicsStateTable, ARemovedEntryIsEmptiedAndItsSlotAndMemoryServeTheNextUnderANewHandle) {
    StateTable<ColliderState> table;
    const PhysicsHandle first = table.Add();
    ColliderState* entry = table.Get(first);
    ASSERT_NE(entry, nullptr);
    entry->checkedVersion = 7;
    entry->kind = ObjectKind::Controller;
    table.Remove(first);
    EXPECT_EQ(table.Get(first), nullptr);
    // Whatever the heap hands out meanwhile, the slot keeps the entry's memory for its next entry.
    const auto meanwhile = std::make_unique<ColliderState>();
    const PhysicsHandle second = table.Add();
    EXPECT_NE(second.serial, first.serial);
    EXPECT_EQ(table.Get(first), nullptr) << "the old handle finds nothing in the reused slot";
    ASSERT_EQ(table.Get(second), entry) << "the entry's memory serves again";
    EXPECT_EQ(entry->checkedVersion, 0u);
    EXPECT_EQ(entry->kind, ObjectKind::None);
}

TEST(PhysicsStateTable, EntriesMadeAheadServeInSlotOrderAndABodysListsKeepTheirMemory) {
    StateTable<BodyState> table;
    table.Reserve(4);
    std::vector<PhysicsHandle> handles;
    for (uint32_t k = 0; k < 5; ++k) {
        handles.push_back(table.Add());
        EXPECT_EQ(handles.back().slot, k) << "as new entries are numbered";
    }
    BodyState* body = table.Get(handles[1]);
    ASSERT_NE(body, nullptr);
    ColliderState solids[3];
    for (ColliderState& c : solids) body->solids.push_back(&c);
    body->triggers.push_back(&solids[0]);
    body->inWorld = true;
    const ColliderState* const* kept = body->solids.data();
    table.Remove(handles[1]);
    const PhysicsHandle again = table.Add();
    ASSERT_EQ(table.Get(again), body);
    EXPECT_TRUE(body->solids.empty());
    EXPECT_TRUE(body->triggers.empty());
    EXPECT_FALSE(body->inWorld);
    EXPECT_GE(body->solids.capacity(), 3u);
    EXPECT_EQ(body->solids.data(), kept) << "the next body's solids go where the last one's went";
}

}  // namespace
}  // namespace cs::test
