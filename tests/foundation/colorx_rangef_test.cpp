/*
 * Checks hex and byte colour parsing, colour blends, the closed float range and the two-value pair
 * against hand-worked values. Each test stands alone and builds its own values. Two of them need
 * more: the short-text test captures the log to count complaints, and the range test constructs an
 * Engine before seeding, since the random draws come from that world's generator.
 */
#include <gtest/gtest.h>

#include "foundation/Colorx.h"
#include "foundation/Pair.h"
#include "foundation/Rangef.h"
#include "platform/core/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace cs::test {
namespace {

// Compares within 1e-3, enough for the three-decimal fractions below: A5 is 165 / 255 = 0.647.
void ExpectColor(const Color& c, float r, float g, float b, float a) {
    EXPECT_NEAR(c.r, r, 1e-3f);
    EXPECT_NEAR(c.g, g, 1e-3f);
    EXPECT_NEAR(c.b, b, 1e-3f);
    EXPECT_NEAR(c.a, a, 1e-3f);
}

TEST(Colorx, HexQuirks) {
    ExpectColor(Colorx::Hex("FFA526"), 1, 0.647f, 0.149f, 1);
    // Lower-case letters read as 0; the decimal digits among them still count.
    ExpectColor(Colorx::Hex("ffa526"), 0, 5 / 255.0f, 0x26 / 255.0f, 1);
    ExpectColor(Colorx::Hex("ffaacc"), 0, 0, 0, 1);
    // The # counts as 0, so the pairs are #8, E8 and 02, and the final 9 is dropped.
    ExpectColor(Colorx::Hex("#8E8029"), 0x08 / 255.0f, 0xE8 / 255.0f, 0x02 / 255.0f, 1);  // read from the "#"
    ExpectColor(Colorx::Hex("FFA526", 0.5f), 1, 0.647f, 0.149f, 0.5f);
    ExpectColor(Colorx::Hex("000000FF"), 0, 0, 0, 1);  // only six characters are read
    EXPECT_EQ(Colorx::HexToInt('A'), 10);
    EXPECT_EQ(Colorx::HexToInt('9'), 9);
    EXPECT_EQ(Colorx::HexToInt('G'), 0);
}

TEST(Colorx, ShortHexTextLogsAndGivesBlack) {
    LogCapture log;
    ExpectColor(Colorx::Hex("FFF"), 0, 0, 0, 1);
    // Short text falls back to black but keeps the caller's alpha, and empty text is reported just
    // as FFF is.
    ExpectColor(Colorx::Hex("", 0.3f), 0, 0, 0, 0.3f);
    EXPECT_EQ(log.CountContaining("Colorx.Hex needs six hexadecimal digits"), 2);
}

TEST(Colorx, RgbAndBlends) {
    ExpectColor(Colorx::RGB(255, 51, 0, 0.5f), 1, 0.2f, 0, 0.5f);
    ExpectColor(Colorx::Hermite(Colorx::transparentBlack, Color(1, 1, 1, 1), 0.5f), 0.5f, 0.5f, 0.5f, 0.5f);
    Color b = Colorx::Berp(Color(0, 0, 0, 0), Color(1, 1, 1, 1), 0.58f);
    EXPECT_GT(b.r, 1.0f);                   // Berp overshoots on the colour channels
    EXPECT_NEAR(b.a, 0.58f * 0.58f * (3 - 2 * 0.58f), 1e-5f);  // Hermite on alpha
    ExpectColor(Colorx::transparentWhite, 1, 1, 1, 0);
}

TEST(Rangef, MembersOnTwoToFour) {
    Rangef r(2, 4);
    EXPECT_TRUE(r.Contains(4));
    EXPECT_TRUE(r.Contains(2));
    EXPECT_FALSE(r.Contains(4.01f));
    // Lerp and InverseLerp clamp: 1.5 would run on to 5 but stops at 4, and 5 gives 1 rather than
    // 1.5.
    EXPECT_FLOAT_EQ(r.Lerp(1.5f), 4);
    EXPECT_FLOAT_EQ(r.InverseLerp(5), 1);
    EXPECT_FLOAT_EQ(r.InverseLerp(3), 0.5f);
    EXPECT_FLOAT_EQ(r.center(), 3);
    EXPECT_FLOAT_EQ(r.Range(), 2);
    EXPECT_FLOAT_EQ(r.Clamp(1), 2);
    EXPECT_FLOAT_EQ(r.Clamp(9), 4);
    // A range of no width gives 0 instead of dividing by zero.
    EXPECT_FLOAT_EQ(Rangef(3, 3).InverseLerp(3), 0);
    Rangef unit;
    EXPECT_EQ(unit.min, 0);
    EXPECT_EQ(unit.max, 1);
    Engine world;  // the world's generator
    Random::InitState(5);
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(r.Contains(r.random()));
}

TEST(Rangef, ReadsFromContent) {
    Rangef r;
    ReadContext ctx("test.json");
    Codec<Rangef>::Read(Json::parse(R"({"min": -2, "max": 3.5})"), r, ctx);
    EXPECT_EQ(r.min, -2);
    EXPECT_EQ(r.max, 3.5f);
    EXPECT_THROW(Codec<Rangef>::Read(Json::parse(R"({"low": 1})"), r, ctx), ContentError);
}

TEST(Pair, HoldsTwoValues) {
    Pair<int, std::string> p(3, "x");
    EXPECT_EQ(p.First, 3);
    EXPECT_EQ(p.Second, "x");
}

}  // namespace
}  // namespace cs::test
