#pragma once
#include <cstdint>
#include <string_view>

namespace cs {

/// Stable 32-bit FNV-1a hash of a name; message names and state paths are hashed once with it.
constexpr uint32_t HashName(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

}  // namespace cs
