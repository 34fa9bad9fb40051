#include "platform/core/RoutineFramePool.h"

#include <new>
#include <utility>

#include "platform/core/Sanitizer.h"

namespace cs {

namespace {

constexpr bool kPooling = !CS_ADDRESS_SANITIZER;

/// Frames come in blocks of powers of two from kSmallest up: few sizes, so each is in use (and has
/// its slab) from the first routines on, and a routine first started in play finds room.
constexpr std::size_t kSmallest = 64;
constexpr std::size_t kClasses = 7;  // 64 ... 4096
static_assert(kSmallest << (kClasses - 1) == RoutineFramePool::kLargestPooled);

struct FreeBlock {
    FreeBlock* next;
};

/// A slab of frames of one size, taken from the heap at once; its header sits before its blocks.
struct Slab {
    Slab* next;
    std::size_t pad;  ///< keeps the blocks 16-byte aligned
};
/// A slab holds at least this many bytes of frames and this many frames.
constexpr std::size_t kSlabBytes = 16384;
constexpr std::size_t kSlabBlocks = 8;

/// One thread's free lists, one per block size, and the slabs their blocks come from.
struct Lists {
    FreeBlock* heads[kClasses] = {};
    Slab* slabs = nullptr;
    std::size_t made = 0;
    std::size_t out = 0;  ///< pooled frames handed out and not yet back
    ~Lists();
};

thread_local bool tListsGone = false;  // trivially destructible: readable while the lists are torn down
thread_local Lists tLists;

Lists::~Lists() {
    tListsGone = true;
    // A frame still out (a routine of a world that outlives this thread's lists) keeps its slab.
    if (out > 0) return;
    while (slabs) ::operator delete(std::exchange(slabs, slabs->next));
}

std::size_t ClassOf(std::size_t size) {
    std::size_t c = 0;
    while ((kSmallest << c) < size) ++c;
    return c;
}
std::size_t BlockSize(std::size_t c) { return kSmallest << c; }
bool Pooled(std::size_t size) { return kPooling && size > 0 && size <= RoutineFramePool::kLargestPooled; }

void AddSlab(Lists& lists, std::size_t c) {
    const std::size_t block = BlockSize(c);
    const std::size_t count = kSlabBytes / block > kSlabBlocks ? kSlabBytes / block : kSlabBlocks;
    auto* slab = static_cast<Slab*>(::operator new(sizeof(Slab) + block * count));
    slab->next = std::exchange(lists.slabs, slab);
    char* blocks = reinterpret_cast<char*>(slab + 1);
    for (std::size_t i = count; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(blocks + i * block);
        b->next = lists.heads[c];
        lists.heads[c] = b;
    }
    ++lists.made;
}

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    if (!Pooled(size) || tListsGone) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    Lists& lists = tLists;
    if (!lists.heads[c]) AddSlab(lists, c);
    FreeBlock* block = lists.heads[c];
    lists.heads[c] = block->next;
    ++lists.out;
    return block;
}

void RoutineFramePool::Free(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (!Pooled(size)) {
        ::operator delete(frame);
        return;
    }
    // After this thread's lists are gone a pooled frame's slab is kept to the end: nothing to give back.
    if (tListsGone) return;
    FreeBlock* block = static_cast<FreeBlock*>(frame);
    Lists& lists = tLists;
    const std::size_t c = ClassOf(size);
    block->next = lists.heads[c];
    lists.heads[c] = block;
    --lists.out;
}

bool RoutineFramePool::pooling() { return kPooling; }

std::size_t RoutineFramePool::blocksMade() { return tLists.made; }

}  // namespace cs
