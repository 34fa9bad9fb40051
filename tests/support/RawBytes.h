#pragma once
// Message bodies written byte by byte in tests.
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace cs::test {

using Bytes = std::vector<uint8_t>;

/// The values as bytes, each cut to its low eight bits.
inline Bytes Raw(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

}  // namespace cs::test
