/*
 * Checks the vector, quaternion, matrix, angle and random helpers against values that can be
 * worked out by hand. The maths tests are plain calls whose float results are compared within a
 * tolerance, with ExpectNear doing so component by component. The random test needs an Engine
 * alive first, since the generator it seeds and draws from belongs to the current world.
 */
#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace cs {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerAppliesZThenXThenYAndRoundTrips) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    const Vector3 cases[] = {{10, 20, 30}, {80, 170, 5}, {0, 270, 0}, {300, 45, 359}};
    for (const Vector3& e : cases) {
        Quaternion q = Quaternion::Euler(e);
        // The rotations are compared rather than the angles, because different Euler triples can
        // describe one rotation, as 300 and -60 degrees do.
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.01f) << e.x << " " << e.y << " " << e.z;
    }
}

TEST(Math, LookRotationPointsForwardAndKeepsUp) {
    Quaternion q = Quaternion::LookRotation({1, 0, 1}, Vector3::up());
    ExpectNear(q * Vector3::forward(), Vector3{1, 0, 1}.normalized());
    EXPECT_GT((q * Vector3::up()).y, 0.99f);
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());  // degenerate up
}

TEST(Math, MatricesInvertAndTransformPoints) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // Scale, then rotation, then translation: (0,0,1) grows to (0,0,2), turns onto the right axis
    // as (2,0,0), and moves by (1,2,3) to (3,2,3).
    ExpectNear(m.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3});
    ExpectNear(m.inverse().MultiplyPoint3x4({3, 2, 3}), {0, 0, 1});
    Matrix4x4 p = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.3f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 1000}).z, 1.0f, 1e-3f);
}

TEST(Math, AnglesAndDamping) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2);
    // 4 runs one past the length of 3 and so comes back to 2.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4, 3), 2);
    float v = 0;
    float x = 0;
    for (int i = 0; i < 200; ++i) x = Mathf::SmoothDamp(x, 10, v, 0.3f, 1.0f / 60.0f);
    EXPECT_NEAR(x, 10, 1e-2f);
}

TEST(Random, SeededStreamsRepeatAndRangesHold) {
    Engine world;  // the world's generator
    Random::InitState(42);
    int a = Random::Range(0, 1000);
    float b = Random::value();
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000), a);
    EXPECT_EQ(Random::value(), b);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        // The integer range leaves out its upper bound, so 5 is the largest draw, while the float
        // range below may return its upper bound.
        int r = Random::Range(3, 6);
        ASSERT_GE(r, 3);
        ASSERT_LT(r, 6);
        sawLow |= r == 3;
        sawHigh |= r == 5;
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // A reversed range gives back its first argument, as the empty one above does.
    EXPECT_EQ(Random::Range(5, 2), 5);
}

}  // namespace
}  // namespace cs
