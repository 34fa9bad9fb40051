#pragma once
#include <cstddef>

namespace cs::bench {
/// Heap allocations made by this process so far (operator new is counted).
size_t AllocationCount();
}
