#pragma once
#include <cstdint>

namespace cs {

/// What a physics component keeps of the state its world owns for it: a slot and the serial of
/// the entry in it, so a handle to a removed entry finds nothing even after the slot is reused.
struct PhysicsHandle {
    uint32_t slot = 0;
    uint32_t serial = 0;
    explicit operator bool() const { return serial != 0; }
};

}  // namespace cs
