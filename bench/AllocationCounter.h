#pragma once
#include <cstddef>

namespace cs::bench {
/// Heap allocations made by this process so far: every malloc, calloc, realloc, memalign,
/// aligned_alloc, posix_memalign, valloc and pvalloc (so `operator new` and the physics and
/// navigation libraries' own allocations too), counted where the C library's allocator is entered.
size_t AllocationCount();
}
