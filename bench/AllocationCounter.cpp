#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <unistd.h>

// The benchmarks define the C allocator's entry points, so every allocation of the process (the
// C++ runtime's `operator new` and the libraries' own malloc calls alike) passes through here and
// on to the C library's allocator.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
std::atomic<size_t> gAllocations{0};
void Count() { gAllocations.fetch_add(1, std::memory_order_relaxed); }
bool PowerOfTwo(size_t n) { return n != 0 && (n & (n - 1)) == 0; }
}  // namespace

namespace cs::bench {
size_t AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }
}

extern "C" {
void* malloc(size_t n) {
    Count();
    return __libc_malloc(n);
}
void* calloc(size_t count, size_t n) {
    Count();
    return __libc_calloc(count, n);
}
void* realloc(void* p, size_t n) {
    if (n != 0 || !p) Count();  // realloc(p, 0) frees
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t alignment, size_t n) {
    Count();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
    Count();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
    if (!PowerOfTwo(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
    Count();
    void* p = __libc_memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t n) {
    Count();
    return __libc_memalign(static_cast<size_t>(sysconf(_SC_PAGESIZE)), n);
}
void* pvalloc(size_t n) {
    Count();
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return __libc_memalign(page, (n + page - 1) / page * page);
}
}
