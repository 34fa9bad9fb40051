#include "platform/core/RoutineFramePool.h"

#include <new>
#include <utility>

#include "platform/core/Sanitizer.h"

namespace cs {

namespace {

constexpr bool kPooling = !CS_ADDRESS_SANITIZER;

constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = RoutineFramePool::kLargestPooled / kGrain;

struct FreeBlock {
    FreeBlock* next;
};

/// One thread's free lists, one per multiple of kGrain.
struct Lists {
    FreeBlock* heads[kClasses] = {};
    std::size_t made = 0;
    ~Lists();
};

thread_local bool tListsGone = false;  // trivially destructible: readable while the lists are torn down
thread_local Lists tLists;

Lists::~Lists() {
    tListsGone = true;
    for (FreeBlock*& head : heads)
        while (head) ::operator delete(std::exchange(head, head->next));
}

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    if (!kPooling || size == 0 || size > kLargestPooled || tListsGone) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    Lists& lists = tLists;
    if (FreeBlock* block = lists.heads[c]) {
        lists.heads[c] = block->next;
        return block;
    }
    ++lists.made;
    return ::operator new((c + 1) * kGrain);
}

void RoutineFramePool::Free(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (!kPooling || size == 0 || size > kLargestPooled || tListsGone) {
        ::operator delete(frame);
        return;
    }
    FreeBlock* block = static_cast<FreeBlock*>(frame);
    Lists& lists = tLists;
    const std::size_t c = ClassOf(size);
    block->next = lists.heads[c];
    lists.heads[c] = block;
}

bool RoutineFramePool::pooling() { return kPooling; }

std::size_t RoutineFramePool::blocksMade() { return tLists.made; }

}  // namespace cs
