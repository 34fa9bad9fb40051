// The heap Bullet allocates from: aligned blocks of the asked size, reused once freed; the boxes the
// world keeps in Bullet's broadphase; the entries the physics layer keeps per component.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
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
    for (int step = 0; step < 30; ++step) {
        mover.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.01f * step, 1, 0)));
        expectBulletsBox(mover, "a small move");
        expectBulletsBox(floor, "a static object");
        world.Step(1.0f / 50.0f);
        expectBulletsBox(ball, "a moving body's swept box");
    }
    mover.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(40, 1, 0)));
    expectBulletsBox(mover, "a teleport");
    world.RemoveBody(&ball);
    world.RemoveObject(&mover);
    world.RemoveObject(&floor);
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
