#include "platform/core/ComponentPool.h"

#include <mutex>
#include <new>

#include "platform/core/Sanitizer.h"

namespace cs {

namespace {

constexpr bool kPooling = !CS_ADDRESS_SANITIZER;
constexpr std::size_t kGrain = 32;
constexpr std::size_t kClasses = ComponentPool::kLargestPooled / kGrain;
/// A slab holds at least this many bytes and this many blocks.
constexpr std::size_t kSlabBytes = 8192;
constexpr std::size_t kSlabBlocks = 8;

struct FreeBlock {
    FreeBlock* next;
};

/// Shared by every thread (worlds are made on any); slabs live as long as the process.
struct Lists {
    std::mutex lock;
    FreeBlock* heads[kClasses] = {};
    std::size_t slabs = 0;
};

Lists& TheLists() {
    static Lists* lists = new Lists();  // never destroyed: components of static worlds leave at exit
    return *lists;
}

bool Pooled(std::size_t size) { return kPooling && size > 0 && size <= ComponentPool::kLargestPooled; }
std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

/// Cuts a fresh slab into blocks of class c and lays them on its free list.
void AddSlab(Lists& lists, std::size_t c) {
    const std::size_t block = (c + 1) * kGrain;
    const std::size_t count = kSlabBytes / block > kSlabBlocks ? kSlabBytes / block : kSlabBlocks;
    char* slab = static_cast<char*>(::operator new(block * count));
    for (std::size_t i = count; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(slab + i * block);
        b->next = lists.heads[c];
        lists.heads[c] = b;
    }
    ++lists.slabs;
}

}  // namespace

void* ComponentPool::Allocate(std::size_t size) {
    if (!Pooled(size)) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    Lists& lists = TheLists();
    std::lock_guard<std::mutex> hold(lists.lock);
    if (!lists.heads[c]) AddSlab(lists, c);
    FreeBlock* b = lists.heads[c];
    lists.heads[c] = b->next;
    return b;
}

void ComponentPool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!Pooled(size)) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = ClassOf(size);
    Lists& lists = TheLists();
    std::lock_guard<std::mutex> hold(lists.lock);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = lists.heads[c];
    lists.heads[c] = b;
}

bool ComponentPool::pooling() { return kPooling; }

std::size_t ComponentPool::slabsMade() {
    Lists& lists = TheLists();
    std::lock_guard<std::mutex> hold(lists.lock);
    return lists.slabs;
}

}  // namespace cs
