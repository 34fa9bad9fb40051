#pragma once
// Internal to the physics layer: the heap Bullet allocates from. Freed blocks are kept on a free
// list per power-of-two size and handed out again, so a running world's contact pairs, manifolds,
// collision algorithms, query objects and cloth solver arrays come from blocks used before rather
// than from the C library's allocator. A size that runs dry takes a slab of blocks at once.
#include <cstddef>

namespace cs {

class BulletMemoryPool {
public:
    /// Routes Bullet's allocations through the pool (once per process, before any Bullet object is
    /// made; builds with the address sanitizer keep Bullet on the C allocator, which it watches).
    static void Install();
    /// Whether Bullet allocates from the pool.
    static bool Installed();

    /// Lays a slab's worth of spare blocks of every small size on the free lists where fewer are
    /// left (after a scene's load, so what the play then makes comes from blocks already there).
    static void KeepSpareBlocks();

    static void* Allocate(size_t size, int alignment);
    static void Free(void* block);
    /// Slabs the pool took from the C allocator so far (a slab holds 16 kB of a small size's blocks, or one large block).
    static size_t BlocksMade();
};

}  // namespace cs
