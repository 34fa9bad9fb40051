#include "platform/core/Random.h"

namespace cs {

namespace {
Random::State gState{{123456789u, 362436069u, 521288629u, 88675123u}};
}

void Random::InitState(uint32_t seed) {
    // Same seeding scheme as a Mersenne-style LCG spread, so nearby seeds give unrelated streams.
    gState.s[0] = seed;
    gState.s[1] = gState.s[0] * 1812433253u + 1u;
    gState.s[2] = gState.s[1] * 1812433253u + 1u;
    gState.s[3] = gState.s[2] * 1812433253u + 1u;
    if ((gState.s[0] | gState.s[1] | gState.s[2] | gState.s[3]) == 0) gState.s[0] = 1;
}

uint32_t Random::NextBits() {
    uint32_t t = gState.s[0] ^ (gState.s[0] << 11);
    gState.s[0] = gState.s[1];
    gState.s[1] = gState.s[2];
    gState.s[2] = gState.s[3];
    gState.s[3] = gState.s[3] ^ (gState.s[3] >> 19) ^ t ^ (t >> 8);
    return gState.s[3];
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>(NextBits() % span));
}

float Random::value() { return static_cast<float>(NextBits() & 0x7FFFFFu) / 8388607.0f; }

float Random::Range(float a, float b) { return a + (b - a) * value(); }

Vector3 Random::insideUnitSphere() {
    for (;;) {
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
        if (p.sqrMagnitude() > 1e-6f) return p.normalized();
    }
}

Quaternion Random::rotation() {
    return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

Random::State Random::GetState() { return gState; }
void Random::SetState(const State& s) { gState = s; }

}  // namespace cs
