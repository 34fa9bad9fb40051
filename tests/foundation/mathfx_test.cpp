/*
 * Pins the easing curves, wrapping helpers and small vector helpers to hand-worked numbers. One
 * table drives the curves that share a start, end, value signature; later tests take helpers of
 * other shapes, and the last repeats some curves per vector component. Much of the weight is on
 * odd input: reversed or empty ranges, infinities and huge floats must still return a defined
 * result. The random sign check needs an Engine, built before the generator is seeded.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Mathfx.h"
#include "foundation/Vector3x.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace cs::test {
namespace {

using Curve = float (*)(float, float, float);

struct CurveCase {
    const char* name;
    Curve curve;
    float start, end, value, expected;
};

TEST(Mathfx, CurveTable) {
    // Hermite weighs value by v * v * (3 - 2v) and does not clamp: 1.5 gives 2.25 * 0 = 0, the
    // start, and -0.5 gives 0.25 * 4 = 1, the end. Berp does clamp, so -1 and 2 land on the ends.
    // PingPong turns at each whole value: 1.5 is halfway back from 4 to 2.
    const CurveCase cases[] = {
        {"Hermite mid", &Mathfx::Hermite, 0, 10, 0.5f, 5},
        {"Hermite end", &Mathfx::Hermite, 0, 10, 1, 10},
        {"Hermite past the end gives start", &Mathfx::Hermite, 0, 10, 1.5f, 0},
        {"Hermite before the start gives end", &Mathfx::Hermite, 0, 10, -0.5f, 10},
        {"Sinerp mid", &Mathfx::Sinerp, 0, 1, 0.5f, 0.70710678f},
        {"Coserp mid", &Mathfx::Coserp, 0, 1, 0.5f, 1 - 0.70710678f},
        {"Berp peak", &Mathfx::Berp, 0, 100, 0.58f, 108.4f},
        {"Berp quarter", &Mathfx::Berp, 0, 1, 0.25f, 0.663f},
        {"Berp half", &Mathfx::Berp, 0, 1, 0.5f, 1.051f},
        {"Berp 0.9", &Mathfx::Berp, 0, 1, 0.9f, 1.004f},
        {"Berp end", &Mathfx::Berp, 0, 100, 1, 100},
        {"Berp below 0", &Mathfx::Berp, 0, 100, -1, 0},
        {"Berp above 1", &Mathfx::Berp, 0, 100, 2, 100},
        {"Bounce half", &Mathfx::Bounce, 0, 1, 0.5f, 0.765625f},
        {"Bounce 0.75", &Mathfx::Bounce, 0, 1, 0.75f, 0.9727f},
        {"Bounce first arc", &Mathfx::Bounce, 0, 1, 0.2f, 7.5625f * 0.04f},
        {"Bounce last arc", &Mathfx::Bounce, 0, 1, 0.95f, 7.5625f * (0.95f - 2.625f / 2.75f) * (0.95f - 2.625f / 2.75f) + 0.984375f},
        {"Bounce end", &Mathfx::Bounce, 0, 1, 1, 1},
        {"Lerp unclamped", &Mathfx::Lerp, 0, 10, 1.5f, 15},
        {"PingPong 1", &Mathfx::PingPong, 2, 4, 1, 4},
        {"PingPong 2", &Mathfx::PingPong, 2, 4, 2, 2},
        {"PingPong 3", &Mathfx::PingPong, 2, 4, 3, 4},
        {"PingPong 1.5", &Mathfx::PingPong, 2, 4, 1.5f, 3},
        {"DragBounce peak at a third", &Mathfx::DragBounce, 0, 10, 1.0f / 3.0f, 10},
        {"DragBounce back at 1", &Mathfx::DragBounce, 0, 10, 1, 0},
    };
    for (const CurveCase& c : cases)
        EXPECT_NEAR(c.curve(c.start, c.end, c.value), c.expected, 0.06f * std::fabs(c.end - c.start) / 100 + 1e-3f)
            << c.name;
}

TEST(Mathfx, BerpOvershootsThenDipsAndSettles) {
    // After its peak near 0.58 the curve swings below the end before settling; both ends must be
    // exact, hence EXPECT_EQ.
    EXPECT_NEAR(Mathfx::Berp(0, 1, 0.75f), 0.986f, 0.002f);
    EXPECT_EQ(Mathfx::Berp(0, 100, 1), 100.0f);
    EXPECT_EQ(Mathfx::Berp(3, 100, 0), 3.0f);
}

TEST(Mathfx, ParameterExponentialAndSmallHelpers) {
    EXPECT_FLOAT_EQ(Mathfx::Parameter(0, 10, 20, 0.25f), 5);
    EXPECT_FLOAT_EQ(Mathfx::Parameter(0, 10, 20, 0.5f), 10);
    EXPECT_FLOAT_EQ(Mathfx::Parameter(0, 10, 20, 0.75f), 15);
    // The exponent defaults to 2: 10 * 0.5 * 0.5 = 2.5, and a third factor halves that.
    EXPECT_FLOAT_EQ(Mathfx::Exponential(0, 10, 0.5f), 2.5f);
    EXPECT_FLOAT_EQ(Mathfx::Exponential(0, 10, 0.5f, 3), 1.25f);
    EXPECT_TRUE(Mathfx::Between(1, 0, 2));
    EXPECT_FALSE(Mathfx::Between(0, 0, 2));
    EXPECT_FALSE(Mathfx::Between(2, 0, 2));
    EXPECT_EQ(Mathfx::Difference(-3, 4), 7);
    EXPECT_EQ(Mathfx::Greater(2, 3), 3);
}

TEST(Mathfx, IntegerRepeats) {
    struct Case {
        int value, length, expected;
    };
    // The result stays in 0 to length - 1 for negative values too, where % would give -1 for -1
    // and 3: -7 + 9 = 2.
    for (Case c : {Case{-1, 3, 2}, Case{7, 3, 1}, Case{3, 3, 0}, Case{0, 3, 0}, Case{-7, 3, 2}})
        EXPECT_EQ(Mathfx::Repeat(c.value, c.length), c.expected) << c.value << " " << c.length;
    // Both ends belong to the range, so 1 to 4 holds four values and 5 wraps to 1.
    EXPECT_EQ(Mathfx::RepeatRange(5, 1, 4), 1);
    EXPECT_EQ(Mathfx::RepeatRange(0, 1, 4), 4);
    EXPECT_EQ(Mathfx::RepeatRange(4, 1, 4), 4);
    EXPECT_EQ(Mathfx::RepeatRange(-9, 1, 4), 3);
    // Lengths the loop form would never finish with come back unchanged.
    EXPECT_EQ(Mathfx::Repeat(5, 0), 5);
    EXPECT_EQ(Mathfx::RepeatRange(5, 4, 1), 5);
}

TEST(Mathfx, FloatRepeatAndClampAngleAlwaysReturn) {
    EXPECT_FLOAT_EQ(Mathfx::Repeat(7.5f, 0, 5), 2.5f);
    EXPECT_FLOAT_EQ(Mathfx::Repeat(10.0f, 0, 5), 5.0f);  // repeated subtraction stops at max
    EXPECT_FLOAT_EQ(Mathfx::Repeat(-3.0f, 0, 5), -3.0f);  // below min: unchanged
    // Taking 1 from 1e30 leaves the float unchanged, so plain repeated subtraction would never end
    // here.
    EXPECT_FLOAT_EQ(Mathfx::Repeat(1e30f, 0, 1) <= 1.0f, true);
    EXPECT_FLOAT_EQ(Mathfx::Repeat(7.0f, 5, 5), 7.0f);
    EXPECT_FLOAT_EQ(Mathfx::Repeat(7.0f, 5, 2), 7.0f);
    EXPECT_TRUE(std::isinf(Mathfx::Repeat(INFINITY, 0, 5)));

    // Whole turns are added or removed until the angle lies within -360 to 360, then it is
    // clamped: -400 becomes -40. The limits of 400 below keep the clamp from hiding where the
    // turns stop, so 720 stops at 360, not 0.
    EXPECT_FLOAT_EQ(Mathfx::ClampAngle(-400, -90, 90), -40);
    EXPECT_FLOAT_EQ(Mathfx::ClampAngle(-720, -400, 400), -360);
    EXPECT_FLOAT_EQ(Mathfx::ClampAngle(750, -400, 400), 30);
    EXPECT_FLOAT_EQ(Mathfx::ClampAngle(720, -400, 400), 360);
    EXPECT_FLOAT_EQ(Mathfx::ClampAngle(100, -90, 90), 90);
    EXPECT_FLOAT_EQ(Mathfx::ClampAngle(INFINITY, -90, 90), 90);
    EXPECT_FLOAT_EQ(Mathfx::ClampAngle(-INFINITY, -90, 90), -90);
    EXPECT_FLOAT_EQ(Mathfx::ClampAngle(1e30f, -400, 400), std::fmod(1e30f, 360.0f));
}

TEST(Mathfx, PointsAndSigns) {
    EXPECT_EQ(Mathfx::FindClosestPoint({0, 0, 0}, {}), -1);
    // The last two points are equally near; the first of them wins.
    EXPECT_EQ(Mathfx::FindClosestPoint({0, 0, 0}, {{3, 0, 0}, {1, 0, 0}, {-1, 0, 0}}), 1);
    Vector2 r = Mathfx::RotateAround({2, 1}, {1, 1}, 90);
    EXPECT_NEAR(r.x, 1, 1e-5f);
    EXPECT_NEAR(r.y, 2, 1e-5f);
    Engine world;  // the world's generator
    Random::InitState(3);
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 50; ++i) {
        float v = Mathfx::RandomSign(1, 2);
        EXPECT_GE(std::fabs(v), 1.0f);
        EXPECT_LE(std::fabs(v), 2.0f);
        (v < 0 ? sawNegative : sawPositive) = true;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(Vector3x, PerComponentCurvesAndHelpers) {
    Vector3 h = Vector3x::Hermite({0, 0, 0}, {10, 20, -10}, 0.5f);
    EXPECT_EQ(h, Vector3(5, 10, -5));
    Vector3 b = Vector3x::Berp({0, 0, 0}, {100, 100, 100}, 1);
    EXPECT_EQ(b, Vector3(100, 100, 100));
    EXPECT_EQ(Vector3x::PingPong({2, 0, 0}, {4, 1, 0}, 1), Vector3(4, 1, 0));
    EXPECT_FLOAT_EQ(Vector3x::Bounce({0, 0, 0}, {1, 1, 1}, 0.5f).y, 0.765625f);
    // Height is ignored: sides 3 and 4 give 5.
    EXPECT_FLOAT_EQ(Vector3x::DistanceNoY({0, 5, 0}, {3, -2, 4}), 5);
    EXPECT_TRUE(std::isinf(Vector3x::Inverse({0, 2, 4}).x));
    EXPECT_FLOAT_EQ(Vector3x::Inverse({0, 2, 4}).y, 0.5f);
    EXPECT_EQ(Vector3x::Multiply({1, 2, 3}, {2, 3, 4}), Vector3(2, 6, 12));
    EXPECT_EQ(Vector3x::SetX({1, 2, 3}, 9), Vector3(9, 2, 3));
    EXPECT_EQ(Vector3x::NoY({1, 2, 3}), Vector3(1, 0, 3));
    EXPECT_TRUE(std::isinf(Vector3x::Infinity.z));
}

}  // namespace
}  // namespace cs::test
