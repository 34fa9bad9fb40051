/*
 * Provides stateless curves, wrapping and geometry helpers. Most easing functions turn value into
 * a blend factor and hand it to Mathf::Lerp, which limits the factor to 0..1; Berp, Lerp and
 * PingPong do the blend themselves. The wrapping functions replace repeated adding or subtracting
 * with a single remainder, then correct the edge cases where the two would differ.
 */
#include "foundation/Mathfx.h"

#include <cmath>
#include <cstdint>

#include "platform/core/Random.h"

namespace cs {

float Mathfx::Triangle(float t) {
    // Using floor rather than a truncating remainder keeps r in 0..2 for negative t: -0.5 gives r
    // = 1.5 and a result of 0.5.
    float r = t - 2.0f * std::floor(t / 2.0f);
    return 1.0f - std::fabs(r - 1.0f);
}

float Mathfx::Hermite(float start, float end, float value) {
    // Past 1 the factor falls again: a value of 1.5 gives 2.25 * 0 = 0, which is back at start.
    return Mathf::Lerp(start, end, value * value * (3.0f - 2.0f * value));
}

float Mathfx::Sinerp(float start, float end, float value) {
    return Mathf::Lerp(start, end, std::sin(value * Mathf::PI * 0.5f));
}

float Mathfx::Coserp(float start, float end, float value) {
    return Mathf::Lerp(start, end, 1.0f - std::cos(value * Mathf::PI * 0.5f));
}

float Mathfx::Berp(float start, float end, float value) {
    float v = Mathf::Clamp01(value);
    float k = (std::sin(v * Mathf::PI * (0.2f + 2.5f * v * v * v)) * std::pow(1.0f - v, 2.2f) + v) *
              (1.0f + 1.2f * (1.0f - v));
    // Blended by hand because Mathf::Lerp would cut off the overshoot where k exceeds 1. At v = 1
    // the sine term vanishes and k is 1, so the curve lands on end.
    return start + (end - start) * k;
}

float Mathfx::Bounce(float start, float end, float value) {
    float v = Mathf::Clamp01(value);
    float b;
    if (v < 1.0f / 2.75f) {
        // 7.5625 is 2.75 squared, so this arc reaches 1 at v = 1 / 2.75. The later arcs are
        // shifted to their own centres and lifted so that they also meet at 1; the second dips to
        // 0.75.
        b = 7.5625f * v * v;
    } else if (v < 2.0f / 2.75f) {
        v -= 1.5f / 2.75f;
        b = 7.5625f * v * v + 0.75f;
    } else if (v < 2.5f / 2.75f) {
        v -= 2.25f / 2.75f;
        b = 7.5625f * v * v + 0.9375f;
    } else {
        v -= 2.625f / 2.75f;
        b = 7.5625f * v * v + 0.984375f;
    }
    return Mathf::Lerp(start, end, b);
}

float Mathfx::Lerp(float start, float end, float value) { return end * value + (1.0f - value) * start; }

float Mathfx::PingPong(float start, float end, float value) { return start + (end - start) * Triangle(value); }

float Mathfx::Exponential(float start, float end, float value, float power) {
    return Mathf::Lerp(start, end, std::pow(value, power));
}

float Mathfx::DragBounce(float start, float end, float value) {
    float v = Mathf::Clamp01(value);
    // v (1 - v)^2 peaks at 4/27 when v = 1/3, and 6.75 is 27/4, which scales that peak to 1.
    return Mathf::Lerp(start, end, 6.75f * v * (1.0f - v) * (1.0f - v));
}

float Mathfx::Parameter(float start, float middle, float end, float value) {
    // At exactly 0.5 the second half starts with factor 0, giving middle, so the halves join
    // without a jump.
    if (value < 0.5f) return Mathf::Lerp(start, middle, 2.0f * value);
    return Mathf::Lerp(middle, end, 2.0f * (value - 0.5f));
}

float Mathfx::ClampAngle(float angle, float min, float max) {
    // Whole turns off at once: the same result as adding or taking 360 repeatedly, and no endless
    // loop for infinite or huge angles.
    if (std::isfinite(angle)) {
        if (angle < -360.0f) {
            float r = std::fmod(angle, 360.0f);
            // Repeated adding would stop at -360 rather than 0, so an exact multiple keeps the
            // limit: -720 gives -360, while -725 gives -5.
            angle = r == 0.0f ? -360.0f : r;
        } else if (angle > 360.0f) {
            float r = std::fmod(angle, 360.0f);
            angle = r == 0.0f ? 360.0f : r;
        }
    }
    return Mathf::Clamp(angle, min, max);
}

bool Mathfx::Between(float x, float start, float end) { return start < x && x < end; }

int Mathfx::Difference(int a, int b) {
    // Widened so that neither the subtraction nor the negation can overflow.
    int64_t d = static_cast<int64_t>(a) - b;
    return static_cast<int>(d < 0 ? -d : d);
}

int Mathfx::Repeat(int value, int length) {
    if (length <= 0) return value;
    int r = value % length;
    // The % operator keeps the sign of value: -1 with length 5 leaves -1, which becomes 4.
    return r < 0 ? r + length : r;
}

int Mathfx::RepeatRange(int value, int min, int max) {
    // 64-bit because the span of the full int range does not fit in an int. For 1..3 the span is
    // 3, so 0 wraps to 3 and 4 wraps to 1.
    int64_t span = static_cast<int64_t>(max) - min + 1;
    if (span <= 0) return value;
    int64_t r = (static_cast<int64_t>(value) - min) % span;
    if (r < 0) r += span;
    return static_cast<int>(min + r);
}

float Mathfx::Repeat(float value, float min, float max) {
    const float span = max - min;
    // The negated comparisons also send NaN back unchanged.
    if (!(span > 0.0f) || !(value > max) || !std::isfinite(value)) return value;
    // Whole spans off at once: the result of the repeated subtraction, in (max - span, max].
    double r = std::fmod(static_cast<double>(value) - max, static_cast<double>(span));
    // An exact multiple ends on max, not min: with 0..3, 9 gives 3 and 7 gives 1. The clamp below
    // absorbs rounding from the narrowing to float.
    float out = r == 0.0 ? max : static_cast<float>(static_cast<double>(max) - span + r);
    out = Mathf::Clamp(out, max - span, max);
    return out;
}

int Mathfx::FindClosestPoint(const Vector3& origin, const std::vector<Vector3>& points) {
    int best = -1;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        // Squared distances order the same as real ones and need no square root.
        float d = (points[i] - origin).sqrMagnitude();
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

Vector2 Mathfx::RotateAround(Vector2 point, Vector2 pivot, float angle) {
    float rad = angle * Mathf::Deg2Rad;
    float c = std::cos(rad), s = std::sin(rad);
    Vector2 d = point - pivot;
    return {pivot.x + c * d.x - s * d.y, pivot.y + s * d.x + c * d.y};
}

float Mathfx::RandomSign(float min, float max) {
    float r = Random::Range(min, max);
    // This draw picks only the sign, so limits of 2 and 5 give results in 2..5 or -5..-2.
    return Random::Range(0, 2) == 0 ? -r : r;
}

float Mathfx::Greater(float a, float b) { return a > b ? a : b; }

}  // namespace cs
