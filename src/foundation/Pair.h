#pragma once
#include <utility>

namespace cs {

/// Holder of two values.
template <class T, class U>
struct Pair {
    T First{};
    U Second{};
    Pair() = default;
    Pair(T first, U second) : First(std::move(first)), Second(std::move(second)) {}
};

}  // namespace cs
