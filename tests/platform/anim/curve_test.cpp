/*
 * Checks how a curve interpolates between its keys and how it is read from JSON. The first tests
 * build curves in code and compare Evaluate with values worked out by hand. The codec tests go
 * through ReadCurve, which returns the curve or lets the reader's ContentError out, so one helper
 * serves both good and malformed text.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationCurve.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

AnimationCurve ReadCurve(const char* text) {
    ReadContext ctx("test.json");
    AnimationCurve c;
    Codec<AnimationCurve>::Read(Json::parse(text), c, ctx);
    return c;
}

TEST(AnimationCurve, HermiteSegmentsFollowTheirTangents) {
    struct Case {
        AnimationCurve curve;
        float t;
        float expected;
    };
    // Keys are {time, value, in tangent, out tangent}. In the fourth case the slope adds 2 *
    // (0.125 - 0.5 + 0.5) = 0.25 at the middle. In the fifth the middle would be 2, and the in
    // tangent takes off 0.125 * 4 * 2 = 1, where the last 2 is the segment's length; without that
    // factor the result would be 1.5.
    const Case cases[] = {
        {AnimationCurve::Flat({{0, 0}, {1, 1}}), 0.5f, 0.5f},
        {AnimationCurve::Flat({{0, 0}, {1, 1}}), 0.25f, 0.15625f},  // flat ends ease in
        {AnimationCurve::Linear(0, 0, 1, 1), 0.25f, 0.25f},
        {AnimationCurve({{0, 0, 0, 2}, {1, 0, 0, 0}}), 0.5f, 0.25f},  // out slope 2 bulges the segment
        {AnimationCurve({{0, 0, 0, 0}, {2, 4, 4, 0}}), 1.0f, 1.0f},   // tangents scale with the segment's length
        {AnimationCurve::Flat({{0, 1}, {1, 3}, {2, 1}}), 1.0f, 3.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << "t=" << c.t;
}

TEST(AnimationCurve, HoldsEndValuesOutsideItsKeys) {
    const AnimationCurve c = AnimationCurve::Linear(0.2f, 2, 0.8f, 5);
    EXPECT_FLOAT_EQ(c.Evaluate(-10), 2.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.2f), 2.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.8f), 5.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(3), 5.0f);
    // With no keys there is no end value to hold, so the result is 0; a single key is both ends
    // and holds everywhere.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(AnimationCurve::Flat({{1, 7}}).Evaluate(0), 7.0f);
}

TEST(AnimationCurve, CameraDunkCurvesStartAtTheirFirstKeys) {
    const AnimationCurve x = AnimationCurve::Flat({{0, 0}, {0.5f, 0}, {1, -3}});
    const AnimationCurve y = AnimationCurve::Flat({{0, 8}, {0.5f, -3.5f}, {1, 5}});
    const AnimationCurve z = AnimationCurve::Flat({{0, -38}, {0.5f, -35}, {1, -48}});
    EXPECT_EQ(Vector3(x.Evaluate(-1), y.Evaluate(-1), z.Evaluate(-1)), Vector3(0, 8, -38));
    EXPECT_EQ(Vector3(x.Evaluate(0.5f), y.Evaluate(0.5f), z.Evaluate(0.5f)), Vector3(0, -3.5f, -35));
    EXPECT_EQ(Vector3(x.Evaluate(1), y.Evaluate(1), z.Evaluate(1)), Vector3(-3, 5, -48));
    EXPECT_NEAR(y.Evaluate(0.25f), 8 + (-3.5f - 8) * 0.5f, 1e-5f);  // flat keys: symmetric ease
}

TEST(AnimationCurve, KeysAddedOutOfOrderAreSorted) {
    AnimationCurve c;
    c.AddKey(1, 10);
    c.AddKey(0, 0);
    c.AddKey(0.5f, 5);
    // Stops here on a wrong count, since the next line indexes the keys.
    ASSERT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.keys()[1].time, 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 5.0f);
}

TEST(AnimationCurveCodec, ReadsEveryKeyForm) {
    TestWorld world;
    const AnimationCurve flat = ReadCurve("[[0, 8], [0.5, -3.5], [1, 5]]");
    EXPECT_FLOAT_EQ(flat.Evaluate(-1), 8.0f);
    EXPECT_FLOAT_EQ(flat.keys()[1].inTangent, 0.0f);
    // Both key forms may stand in one array: four numbers in the order time, value, in tangent,
    // out tangent, or an object naming them.
    const AnimationCurve full = ReadCurve(R"([[0, 0, 0, 2], {"time": 1, "value": 0, "inTangent": -1, "outTangent": 0}])");
    EXPECT_FLOAT_EQ(full.keys()[0].outTangent, 2.0f);
    EXPECT_FLOAT_EQ(full.keys()[1].inTangent, -1.0f);
    EXPECT_FLOAT_EQ(ReadCurve(R"({"keys": [[0, 1], [1, 2]]})").Evaluate(1), 2.0f);
    const AnimationCurve file = ReadCurve(R"("curves/DunkY.json")");
    EXPECT_FLOAT_EQ(file.Evaluate(0.5f), -3.5f);
}

TEST(AnimationCurveCodec, MalformedCurvesNameThePlace) {
    TestWorld world;
    struct Case {
        const char* json;
        const char* fragment;
    };
    // Paths count from 0, so /1 is the second key. The missing file is reported under its own
    // name, not under test.json.
    const Case cases[] = {
        {"[[0, 1], [1]]", "test.json: /1: a key is [time, value]"},
        {R"([[0, "a"]])", "/0/1: expected a number"},
        {R"([{"time": 0}])", "/0: a key needs 'time' and 'value'"},
        {R"([{"time": 0, "value": 1, "slope": 2}])", "/0/slope: unknown field 'slope'"},
        {"7", "expected a curve"},
        {R"("curves/Missing.json")", "curves/Missing.json: /: no such file"},
    };
    for (const Case& c : cases) {
        try {
            ReadCurve(c.json);
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace cs::test
