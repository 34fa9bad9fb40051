#pragma once
// Recycles the memory of routine frames, so starting a routine in play allocates nothing once a
// frame of its size has been made. A size that runs dry takes a slab of frames at once. Each thread
// keeps its own free lists; sanitizer builds use the heap directly, so a frame used after its
// routine ended is still caught.
#include <cstddef>

namespace cs {

class RoutineFramePool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* frame, std::size_t size) noexcept;
    /// False in sanitizer builds, where every frame comes from the heap.
    static bool pooling();
    /// Slabs this thread has taken from the heap (frames larger than the pool keeps not counted).
    static std::size_t blocksMade();
    /// Largest frame kept for reuse; larger ones come from the heap each time.
    static constexpr std::size_t kLargestPooled = 4096;
};

}  // namespace cs
