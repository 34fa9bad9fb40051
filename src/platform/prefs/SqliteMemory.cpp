#include "platform/prefs/SqliteMemory.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/core/Sanitizer.h"

namespace cs {

#if !CS_ADDRESS_SANITIZER  // the sanitizer build leaves SQLite on the C allocator, which it watches
namespace {

/// Blocks of 16 bytes to 8 kB in powers of two; a larger one comes from the heap and goes back to it.
constexpr int kClasses = 10;
constexpr size_t kSmallest = 16;
constexpr size_t kLargest = kSmallest << (kClasses - 1);
/// Before each block: its class (or kLarge) and the size asked for; keeps the block 16-byte aligned.
struct alignas(16) Header {
    int64_t cls;
    int64_t size;
};
constexpr int64_t kLarge = -1;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex lock;
    FreeBlock* free[kClasses] = {};
};

Pool& ThePool() {
    static Pool* pool = new Pool;  // never destroyed: SQLite may free into it until the process ends
    return *pool;
}

int ClassFor(size_t n) {
    int cls = 0;
    for (size_t size = kSmallest; size < n; size <<= 1) ++cls;
    return cls;
}

size_t ClassSize(int cls) { return kSmallest << cls; }

Header* HeaderOf(void* p) { return static_cast<Header*>(p) - 1; }

void* Take(int n) {
    const size_t wanted = n > 0 ? static_cast<size_t>(n) : 1;
    if (wanted > kLargest) {
        auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + wanted));
        if (!h) return nullptr;
        *h = {kLarge, static_cast<int64_t>(wanted)};
        return h + 1;
    }
    const int cls = ClassFor(wanted);
    Pool& pool = ThePool();
    {
        std::lock_guard<std::mutex> hold(pool.lock);
        if (FreeBlock* block = pool.free[cls]) {
            pool.free[cls] = block->next;
            Header* h = HeaderOf(block);
            h->size = static_cast<int64_t>(wanted);
            return block;
        }
    }
    auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + ClassSize(cls)));
    if (!h) return nullptr;
    *h = {cls, static_cast<int64_t>(wanted)};
    return h + 1;
}

void Give(void* p) {
    if (!p) return;
    Header* h = HeaderOf(p);
    if (h->cls == kLarge) {
        std::free(h);
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> hold(pool.lock);
    auto* block = static_cast<FreeBlock*>(p);
    block->next = pool.free[h->cls];
    pool.free[h->cls] = block;
}

int SizeOf(void* p) {
    if (!p) return 0;
    const Header* h = HeaderOf(p);
    return static_cast<int>(h->cls == kLarge ? h->size : static_cast<int64_t>(ClassSize(static_cast<int>(h->cls))));
}

void* Resize(void* p, int n) {
    if (!p) return Take(n);
    if (n <= SizeOf(p)) {
        HeaderOf(p)->size = n;
        return p;
    }
    void* grown = Take(n);
    if (!grown) return nullptr;
    std::memcpy(grown, p, static_cast<size_t>(SizeOf(p)));
    Give(p);
    return grown;
}

int Roundup(int n) {
    const size_t wanted = n > 0 ? static_cast<size_t>(n) : 1;
    if (wanted > kLargest) return static_cast<int>((wanted + 7) & ~size_t{7});
    return static_cast<int>(ClassSize(ClassFor(wanted)));
}

int Init(void*) { return SQLITE_OK; }
void Shutdown(void*) {}

}  // namespace
#endif

bool SqliteMemory::Install() {
#if CS_ADDRESS_SANITIZER
    return false;
#else
    static const sqlite3_mem_methods methods = {Take, Give, Resize, SizeOf, Roundup, Init, Shutdown, nullptr};
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
#endif
}

}  // namespace cs
