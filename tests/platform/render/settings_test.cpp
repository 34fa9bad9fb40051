/*
 * Checks the static render and quality settings: how a level is chosen, what a new world resets,
 * and how a content folder's quality.json replaces or breaks the list of levels. The settings are
 * global and outlive a world, so the tests build worlds one after another and look at what carries
 * over. RenderModule::Get() comes before the checks on a content folder's levels.
 */
#include <gtest/gtest.h>

#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

TEST(QualityLevels, NamedLowestFirstAndEachSetsItsPixelLightBudget) {
    TestWorld world;
    RenderModule::Get();  // as every run has
    const auto names = QualitySettings::names();
    ASSERT_GE(names.size(), 4u) << "the game uses levels 0 to 3 and above";
    EXPECT_EQ(names.front(), "Fastest");
    struct Case {
        int asked, level, pixelLights;
    };
    // Requests out of range go to the nearest end: -4 gives level 0 and 99 gives 5, the last of
    // six levels.
    const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 1}, {3, 3, 2}, {-4, 0, 0}, {99, 5, 4}};
    for (const Case& c : cases) {
        QualitySettings::SetQualityLevel(c.asked);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level) << c.asked;
        EXPECT_EQ(QualitySettings::pixelLightCount, c.pixelLights) << c.asked;
    }
    // Choosing a level writes the budget, but writing the budget does not choose a level.
    QualitySettings::pixelLightCount = 0;
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5) << "the budget changes alone";
}

TEST(QualityLevels, ANewWorldStartsFromTheDefaultLightingFogAndQuality) {
    {
        TestWorld world;
        RenderModule::Get();  // the runners install it before the first scene
        world.Step();
        // These values all differ from the defaults, so a reset that forgot one would show below.
        RenderSettings::fog = true;
        RenderSettings::fogColor = Color::red();
        RenderSettings::ambientLight = Color::blue();
        QualitySettings::SetQualityLevel(0);
        GL::invertCulling = true;
    }
    // Built after the inner scope has destroyed the first world, so the defaults must be back by
    // the time this constructor returns.
    TestWorld next;
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::ambientLight, Color(0.2f, 0.2f, 0.2f, 1));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    EXPECT_FALSE(GL::invertCulling);
}

TEST(QualityLevels, TheGamesFileHoldsTheBuiltInListAndAFolderMayBringItsOwn) {
    {
        TestWorld world(ContentDir());
        RenderModule::Get();
        EXPECT_TRUE(world.engine().fatalError().empty()) << world.engine().fatalError();
        EXPECT_EQ(QualitySettings::levels(), QualitySettings::builtInLevels());
    }
    TestWorld world(FixturesDir() + "/quality/custom");
    RenderModule::Get();
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "High"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1) << "the starting level 3 is beyond the list: its last";
    EXPECT_EQ(QualitySettings::pixelLightCount, 3);
    EXPECT_EQ(QualitySettings::levels()[1].antiAliasing, 8);
    // Level 0 is "Low" in this folder, with no pixel lights, so the budget comes from the folder's
    // own list.
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::pixelLightCount, 0);
}

TEST(QualityLevels, AMalformedFileStopsTheWorldWithItsPathAndProblem) {
    struct Case {
        const char* folder;
        const char* where;
    };
    const Case cases[] = {
        {"wrong-type", "quality.json: /levels/0/pixelLightCount: expected an integer"},
        {"odd-samples", "quality.json: /levels/1/antiAliasing: expected 0, 2, 4 or 8 samples"},
        {"no-levels", "quality.json: /: expected \"levels\""},
        {"bad-default", "quality.json: /defaultLevel: expected a level from 0 to 1"},
    };
    for (const Case& c : cases) {
        // A new world for each case, so one folder's error cannot satisfy the check for the next.
        TestWorld world(FixturesDir() + "/quality/" + c.folder);
        RenderModule::Get();
        // A search and not a comparison, because the message may carry the folder's path in front.
        EXPECT_NE(world.engine().fatalError().find(c.where), std::string::npos) << world.engine().fatalError();
        // A rejected file leaves the built-in levels in place, even when part of it could be read.
        EXPECT_EQ(QualitySettings::levels(), QualitySettings::builtInLevels()) << c.folder;
    }
}

}  // namespace
}  // namespace cs::test
