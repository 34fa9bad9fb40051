#include "foundation/SmoothNoise.h"

#include <cmath>
#include <cstdint>

#include "platform/core/Time.h"

namespace cs {

namespace {

constexpr double kPeriod = 4294967296.0;

/// A fixed pseudo-random value in 0..1 for each lattice point of each axis.
float Lattice(int64_t i, uint32_t axis) {
    uint64_t h = static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ULL + axis * 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 31;
    h *= 0x94D049BB133111EBULL;
    h ^= h >> 29;
    return static_cast<float>(h >> 40) / static_cast<float>(1ULL << 24);
}

float Smooth1D(double t, uint32_t axis) {
    // The lattice repeats every 2^32 steps, so any time, however far, has a cell in integer range.
    t = std::isfinite(t) ? std::fmod(t, kPeriod) : 0.0;
    const double cell = std::floor(t);
    const float f = static_cast<float>(t - cell);
    const float w = f * f * (3.0f - 2.0f * f);
    const auto i = static_cast<int64_t>(cell);
    return Lattice(i, axis) + (Lattice(i + 1, axis) - Lattice(i, axis)) * w;
}

}  // namespace

Vector3 SmoothNoise::At(double t) { return {Smooth1D(t, 1), Smooth1D(t + 31.7, 2), Smooth1D(t + 67.3, 3)}; }

Vector3 SmoothNoise::Value(float speed) { return At(Time::time * speed); }

}  // namespace cs
