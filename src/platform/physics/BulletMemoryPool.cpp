#include "platform/physics/BulletMemoryPool.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include <LinearMath/btAlignedAllocator.h>

#include "platform/core/Sanitizer.h"

namespace cs {

namespace {

constexpr int kMinShift = 5;   ///< the smallest block: 32 bytes
constexpr int kMaxShift = 22;  ///< the largest pooled block: 4 MB; larger ones go to the C allocator
constexpr int kClasses = kMaxShift - kMinShift + 1;
constexpr uint32_t kUnpooled = 0xffffffffu;
constexpr size_t kSlabBytes = size_t{16} << 10;  ///< blocks smaller than this come in slabs of this size
/// What Bullet's compound collision reserves for its walk of a compound's tree on a pair's first
/// collision (btDbvt's stack of 64 nodes), and how many such pairs find their stack ahead after a
/// load (a session's games reach 36 at once, a broken backboard's pieces landing among them).
/// Slabs' worth of spare blocks of each small size after a load: an online Shootout's balls
/// (128-byte blocks for their spheres) and the nets' contacts with them (8 kB) run past one.
constexpr size_t kSpareSlabs = 2;
constexpr size_t kCompoundPairStackBytes = 64 * sizeof(void*);
constexpr size_t kCompoundPairsAhead = 64;

/// Just before each block handed out: its size class and how far the block's start lies behind.
struct Header {
    uint32_t sizeClass;
    uint32_t offset;
};

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex lock;
    FreeBlock* free[kClasses] = {};
    std::atomic<size_t> made{0};
};

Pool& ThePool() {
    static Pool* pool = new Pool();  // never destroyed: Bullet's static objects may free into it at exit
    return *pool;
}

std::atomic<bool> gInstalled{false};

int ClassOf(size_t bytes) {
    int shift = kMinShift;
    while (shift <= kMaxShift && (size_t{1} << shift) < bytes) ++shift;
    return shift <= kMaxShift ? shift - kMinShift : -1;
}

/// Takes a slab from the C allocator and lays its blocks of the class on the free list: small blocks
/// come many at once, so a size runs dry (and calls the C allocator) only rarely once a world runs.
void AddSlab(Pool& pool, int sizeClass) {
    const size_t block = size_t{1} << (sizeClass + kMinShift);
    const size_t count = block < kSlabBytes ? kSlabBytes / block : 1;
    char* slab = static_cast<char*>(std::malloc(block * count));
    if (!slab) return;
    pool.made.fetch_add(1, std::memory_order_relaxed);
    for (size_t i = count; i-- > 0;) {
        FreeBlock* b = reinterpret_cast<FreeBlock*>(slab + i * block);
        b->next = pool.free[sizeClass];
        pool.free[sizeClass] = b;
    }
}

/// Adds slabs of the class until at least `wanted` of its blocks are free.
void KeepSpare(Pool& pool, int sizeClass, size_t wanted) {
    size_t spare = 0;
    for (FreeBlock* b = pool.free[sizeClass]; b && spare < wanted; b = b->next) ++spare;
    const size_t block = size_t{1} << (sizeClass + kMinShift);
    const size_t perSlab = block < kSlabBytes ? kSlabBytes / block : 1;
    for (; spare < wanted; spare += perSlab) AddSlab(pool, sizeClass);
}

#if !CS_ADDRESS_SANITIZER  // the sanitizer build leaves Bullet on its own allocator
void* AlignedAllocate(size_t size, int alignment) { return BulletMemoryPool::Allocate(size, alignment); }
void* PlainAllocate(size_t size) { return BulletMemoryPool::Allocate(size, 16); }
#endif

}  // namespace

void BulletMemoryPool::Install() {
#if CS_ADDRESS_SANITIZER
    return;
#else
    static std::once_flag once;
    std::call_once(once, [] {
        btAlignedAllocSetCustom(&PlainAllocate, &BulletMemoryPool::Free);
        btAlignedAllocSetCustomAligned(&AlignedAllocate, &BulletMemoryPool::Free);
        gInstalled = true;
    });
#endif
}

bool BulletMemoryPool::Installed() { return gInstalled; }

void* BulletMemoryPool::Allocate(size_t size, int alignment) {
    const size_t align = alignment < 16 ? 16 : static_cast<size_t>(alignment);
    const size_t needed = size + align + sizeof(Header);
    const int sizeClass = ClassOf(needed);
    char* raw = nullptr;
    if (sizeClass < 0) {
        raw = static_cast<char*>(std::malloc(needed));
    } else {
        Pool& pool = ThePool();
        std::lock_guard<std::mutex> hold(pool.lock);
        if (!pool.free[sizeClass]) AddSlab(pool, sizeClass);
        if (FreeBlock* block = pool.free[sizeClass]) {
            pool.free[sizeClass] = block->next;
            raw = reinterpret_cast<char*>(block);
        }
    }
    if (!raw) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw) + sizeof(Header);
    char* block = reinterpret_cast<char*>((start + align - 1) & ~(uintptr_t{align} - 1));
    Header* h = reinterpret_cast<Header*>(block) - 1;
    h->sizeClass = sizeClass < 0 ? kUnpooled : static_cast<uint32_t>(sizeClass);
    h->offset = static_cast<uint32_t>(block - raw);
    return block;
}

void BulletMemoryPool::Free(void* block) {
    if (!block) return;
    const Header* h = static_cast<const Header*>(block) - 1;
    char* raw = static_cast<char*>(block) - h->offset;
    if (h->sizeClass == kUnpooled) {
        std::free(raw);
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> hold(pool.lock);
    FreeBlock* freed = reinterpret_cast<FreeBlock*>(raw);
    freed->next = pool.free[h->sizeClass];
    pool.free[h->sizeClass] = freed;
}

void BulletMemoryPool::KeepSpareBlocks() {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> hold(pool.lock);
    for (int sizeClass = 0; sizeClass < kClasses; ++sizeClass) {
        const size_t block = size_t{1} << (sizeClass + kMinShift);
        if (block >= kSlabBytes) break;
        KeepSpare(pool, sizeClass, kSpareSlabs * kSlabBytes / block);
    }
    // A compound pair's first collision reserves its tree walk's node stack: room for as many pairs.
    KeepSpare(pool, ClassOf(kCompoundPairStackBytes + 16 + sizeof(Header)), kCompoundPairsAhead);
}

size_t BulletMemoryPool::BlocksMade() { return ThePool().made.load(std::memory_order_relaxed); }

}  // namespace cs
