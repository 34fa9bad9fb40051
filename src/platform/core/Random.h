#pragma once
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/core/WorldContext.h"

namespace cs {

/// The seedable generator of the current world (xorshift128), identical on every machine for a given
/// seed; each world has its own, so two worlds with one seed draw alike.
class Random {
public:
    static void InitState(uint32_t seed);
    /// a..b-1; a when b <= a.
    static int Range(int a, int b);
    /// a..b inclusive.
    static float Range(float a, float b);
    /// 0..1 inclusive.
    static float value();
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
    /// Raw 32 random bits.
    static uint32_t NextBits();

    struct State {
        uint32_t s[4] = {123456789u, 362436069u, 521288629u, 88675123u};
    };
    static State GetState();
    static void SetState(const State& s);
};

template <>
inline constexpr int kHotSlot<Random::State> = 2;

}  // namespace cs
