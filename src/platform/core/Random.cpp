/*
 * Draws from the xorshift state kept in the current world's context. The samplers all take their
 * bits from NextBits and so share one stream: an added or dropped draw shifts the results that
 * follow.
 */
#include "platform/core/Random.h"

#include "platform/core/WorldContext.h"

namespace cs {

namespace {
Random::State& Current() { return WorldContext::Current().Get<Random::State>(); }
}

void Random::InitState(uint32_t seed) {
    Random::State& state = Current();
    // Same seeding scheme as a Mersenne-style LCG spread, so nearby seeds give unrelated streams.
    state.s[0] = seed;
    state.s[1] = state.s[0] * 1812433253u + 1u;
    state.s[2] = state.s[1] * 1812433253u + 1u;
    state.s[3] = state.s[2] * 1812433253u + 1u;
    if ((state.s[0] | state.s[1] | state.s[2] | state.s[3]) == 0) state.s[0] = 1;
}

uint32_t Random::NextBits() {
    Random::State& state = Current();
    uint32_t t = state.s[0] ^ (state.s[0] << 11);
    state.s[0] = state.s[1];
    state.s[1] = state.s[2];
    state.s[2] = state.s[3];
    state.s[3] = state.s[3] ^ (state.s[3] >> 19) ^ t ^ (t >> 8);
    return state.s[3];
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Widened to 64 bits because b - a can exceed int. For Range(3, 7) the span is 4, so bits of
    // 10 give 3 + 2 = 5.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>(NextBits() % span));
}

float Random::value() { return static_cast<float>(NextBits() & 0x7FFFFFu) / 8388607.0f; }

float Random::Range(float a, float b) { return a + (b - a) * value(); }

Vector3 Random::insideUnitSphere() {
    for (;;) {
        // Points in the cube's corners are drawn again, so a call uses three draws or a multiple
        // of three.
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        // A point too near the centre has no dependable direction to normalize, so another is
        // drawn.
        if (p.sqrMagnitude() > 1e-6f) return p.normalized();
    }
}

Quaternion Random::rotation() {
    return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

Random::State Random::GetState() { return Current(); }
void Random::SetState(const State& s) { Current() = s; }

}  // namespace cs
