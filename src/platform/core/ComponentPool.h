#pragma once
// The memory of components: blocks of a few sizes kept on free lists and handed out again, so a
// component added in play (a tween, a timer) takes the block of one destroyed before rather than the
// heap's. A size runs dry only when more of its components live at once than ever before; it then
// takes a slab of blocks at once. Sanitizer builds take every component from the heap, so a component
// used after it was destroyed is still caught.
#include <cstddef>

namespace cs {

class ComponentPool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size) noexcept;
    /// False in sanitizer builds, where every component comes from the heap.
    static bool pooling();
    /// Slabs taken from the heap so far (larger components, which come from the heap each time, not counted).
    static std::size_t slabsMade();
    /// Largest component kept for reuse.
    static constexpr std::size_t kLargestPooled = 2048;
};

}  // namespace cs
