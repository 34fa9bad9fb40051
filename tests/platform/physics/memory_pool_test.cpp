// The heap Bullet allocates from: aligned blocks of the asked size, reused once freed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/physics/BulletMemoryPool.h"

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

}  // namespace
}  // namespace cs::test
