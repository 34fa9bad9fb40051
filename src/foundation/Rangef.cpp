/*
 * Draws random values from a range and maps values to their clamped position in it.
 */
#include "foundation/Rangef.h"

#include "platform/core/Random.h"

namespace cs {

float Rangef::random() const { return Random::Range(min, max); }

float Rangef::InverseLerp(float value) const {
    // Equal ends would make the division below divide by zero.
    if (min == max) return 0.0f;
    return Mathf::Clamp01((value - min) / (max - min));
}

}  // namespace cs
