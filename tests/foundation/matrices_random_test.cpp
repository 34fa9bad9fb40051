/*
 * Checks the matrix builders, quaternion conversion, rectangle helpers and random helpers, mostly
 * by their effect on sample points and lists. The random tests build an Engine and seed its
 * generator before drawing, then assert what holds for whatever is drawn, such as a shuffle
 * keeping its elements. Failure results are covered too, with the log captured to tell silent
 * defaults from reported ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/ExtRandom.h"
#include "foundation/Matrix4x4x.h"
#include "foundation/Quaternionx.h"
#include "foundation/Rectx.h"
#include "platform/core/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace cs::test {
namespace {

void ExpectPoint(const Vector3& p, const Vector3& q) {
    EXPECT_NEAR(p.x, q.x, 1e-4f);
    EXPECT_NEAR(p.y, q.y, 1e-4f);
    EXPECT_NEAR(p.z, q.z, 1e-4f);
}

TEST(Matrix4x4x, BuildersActOnPoints) {
    Matrix4x4 s = Matrix4x4x::ScaleAtOrigin({1, 0, 0}, {2, 2, 2});
    ExpectPoint(s.MultiplyPoint3x4({1, 0, 0}), {1, 0, 0});
    // The pivot stays put and the distance from it doubles: 1 + (2 - 1) * 2 = 3.
    ExpectPoint(s.MultiplyPoint3x4({2, 0, 0}), {3, 0, 0});
    // m is indexed column first, so the x offset sits at m[3][0]; the call form used for the crop
    // below takes the row first.
    EXPECT_EQ(Matrix4x4x::Translate({1, 2, 3}).m[3][0], 1);  // element 12
    EXPECT_EQ(Matrix4x4x::Scale({1, 2, 3}).m[2][2], 3);      // element 10
    Matrix4x4 r = Matrix4x4x::RotateAtOrigin({1, 0, 0}, Quaternion::AngleAxis(90, {0, 1, 0}));
    ExpectPoint(r.MultiplyPoint3x4({1, 0, 0}), {1, 0, 0});
    ExpectPoint(r.MultiplyPoint3x4({2, 0, 0}), Quaternion::AngleAxis(90, {0, 1, 0}) * Vector3(1, 0, 0) + Vector3(1, 0, 0));
    // An empty crop width gives identity instead of dividing by zero.
    EXPECT_EQ(Matrix4x4x::CropMatrix({0, 0, 0, 10}, {0, 0, 100, 100}), Matrix4x4::identity());
    Matrix4x4 crop = Matrix4x4x::CropMatrix({0, 0, 50, 50}, {0, 0, 100, 100});
    EXPECT_FLOAT_EQ(crop(0, 0), 2);
    // The scale is 100 / 50 = 2 and the offset 50 / 50 = 1, 25 being the crop's centre.
    EXPECT_FLOAT_EQ(crop(0, 3), (100 - 2 * 25) / 50.0f);
    Matrix4x4 i = Matrix4x4x::AdjustToIPhone({768, 0});
    ExpectPoint(i.MultiplyPoint3x4({0, 0, 0}), {320, 0, 0});
}

TEST(Quaternionx, MatchesTheEngineRotation) {
    Quaternion q = Quaternion::Euler(30, 45, 10);
    Matrix4x4 m = Quaternionx::QuaternionToMatrix4x4(q);
    ExpectPoint(m.MultiplyPoint3x4({1, 2, 3}), q * Vector3(1, 2, 3));
}

TEST(Rectx, PointsAndIPhoneScale) {
    Rect r(10, 20, 30, 40);
    ExpectPoint(Rectx::GetCenter(r), {25, 40, 0});
    ExpectPoint(Rectx::GetCenterRight(r), {40, 40, 0});
    ExpectPoint(Rectx::GetUpperCenter(r), {25, -20, 0});
    ExpectPoint(Rectx::GetUpperLeft(r), {10, 60, 0});
    ExpectPoint(Rectx::GetLowerCenter(r), {25, 60, 0});
    Rect a = Rectx::AdjustToIPhone({768, 0, 768, 1024});
    EXPECT_FLOAT_EQ(a.x, 320);
    EXPECT_FLOAT_EQ(a.width, 320);
    // The height shrinks by the same factor as the width: 1024 * 320 / 768 = 426.67.
    EXPECT_NEAR(a.height, 426.67f, 0.01f);
}

TEST(ExtRandom, ChoicesAndTheirFailureDefaults) {
    Engine world;  // the world's generator
    Random::InitState(11);
    LogCapture log;
    for (int i = 0; i < 30; ++i) EXPECT_EQ(ExtRandom::WeightedChoice<int>({1, 2, 3}, {0, 5, 0}), 2);
    EXPECT_EQ(ExtRandom::WeightedChoice<int>({7, 8}, {0, 0}), 7);
    // All weights zero falls back to the first item without a log line, so this check comes before
    // the calls that do log.
    EXPECT_EQ(log.lines().size(), 0u);
    // Too few weights, like an empty list, log and return a default int.
    EXPECT_EQ(ExtRandom::WeightedChoice<int>({7, 8, 9}, {1, 1}), 0);
    EXPECT_EQ(ExtRandom::Choice<int>({}), 0);
    EXPECT_EQ(log.Count("ExtRandom.WeightedChoice has fewer weights than items"), 1);
    EXPECT_EQ(log.Count("ExtRandom.Choice on an empty list"), 1);
    for (int i = 0; i < 20; ++i) {
        int c = ExtRandom::Choice<int>({4, 5, 6});
        EXPECT_TRUE(c >= 4 && c <= 6);
    }
    EXPECT_TRUE(ExtRandom::Chance(1, 1));
    EXPECT_FALSE(ExtRandom::Chance(0, 5));
}

TEST(ExtRandom, ShufflesKeepEveryElement) {
    Engine world;
    Random::InitState(2);
    const std::vector<int> array{1, 2, 3, 4, 5};
    std::vector<int> shuffled = ExtRandom::Shuffle(array);
    EXPECT_EQ(array, (std::vector<int>{1, 2, 3, 4, 5}));
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, array);

    std::vector<std::string> list{"a", "b", "c"};
    // The pointer form empties the caller's list, unlike the form above, which leaves its argument
    // alone.
    std::vector<std::string> out = ExtRandom::Shuffle(&list);
    EXPECT_TRUE(list.empty());
    std::sort(out.begin(), out.end());
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(ExtRandom::Shuffle(std::vector<int>{}).empty());
}

TEST(ExtRandom, RandomizeSeedReducesBeforeConverting) {
    EXPECT_EQ(ExtRandom::ReduceToSeed(0.4), 1u);
    EXPECT_EQ(ExtRandom::ReduceToSeed(-5.7), 4u);  // |trunc(-5.7) + 1|
    // Values past 2^31 are reduced by remainder as doubles first, because converting an
    // out-of-range double to an integer is undefined.
    EXPECT_EQ(ExtRandom::ReduceToSeed(6.3e17), static_cast<uint32_t>(std::fmod(6.3e17 + 1, 2147483648.0)));
    EXPECT_LT(ExtRandom::ReduceToSeed(9e18), 2147483648u);
    EXPECT_EQ(ExtRandom::ReduceToSeed(INFINITY), 1u);
    Engine world;
    ExtRandom::RandomizeSeed();  // the sanitizer build catches an out-of-range conversion here
    float v = Random::value();
    EXPECT_TRUE(v >= 0.0f && v <= 1.0f);
}

}  // namespace
}  // namespace cs::test
