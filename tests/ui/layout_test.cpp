#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "ui/LoadingIndicator.h"
#include "ui/UIScaler.h"
#include "modes/Powerup.h"
#include "support/HudWorld.h"
#include "support/SideEdges.h"
#include "support/TestWorld.h"
#include "ui/PowerupUI.h"
#include "ui/ChainUI.h"
#include "ui/GoalTendingUI.h"
#include "ui/HeaderUI.h"

namespace cs::test {
namespace {

/// Where the anchored objects of the fixture stand for a screen of aspect a (the interface camera sees
/// 5 units up and down from the origin, so 5a left and right).
struct Layout {
    float top, bottom, right, leftLocked, rightLocked, badge;
    float scaler, stretcher;
    static Layout For(float a) {
        const float half = 5 * a;
        return {4.0f,          -5.5f, half, 1 - half, half - 2, half - 1 + 0.5f,  // badge: 25 % of the 2-wide panel
                2 * (1 - std::max(0.0f, 1.5f - a)), 1 - 0.5f * (1.5f - a)};
    }
};

class Layouts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Load("Anchors"));
        world.Step();
    }
    void TearDown() override { Screen::SetSize(1280, 720); }
    Vector3 Pos(const char* name) { return world.Find(name)->transform()->position(); }
    Vector3 Scale(const char* name) { return world.Find(name)->transform()->localScale(); }
    void ExpectLayout(const Layout& l, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_NEAR(Pos("Top").y, l.top, 1e-3f);
        EXPECT_EQ(Pos("Top").x, 1.0f);  // only the anchored coordinate moves
        EXPECT_NEAR(Pos("Bottom").y, l.bottom, 1e-3f);
        EXPECT_NEAR(Pos("Right").x, l.right, 1e-3f);
        EXPECT_NEAR(Pos("Left Locked").x, l.leftLocked, 1e-3f);
        EXPECT_NEAR(Pos("Right Locked").x, l.rightLocked, 1e-3f);
        EXPECT_NEAR(Pos("Badge").x, l.badge, 1e-3f);
        EXPECT_EQ(Pos("Badge").y, 3.0f);
        EXPECT_NEAR(Scale("Scaled").x, l.scaler, 1e-3f);
        EXPECT_NEAR(Scale("Stretched").x, l.stretcher, 1e-3f);
        EXPECT_EQ(Scale("Stretched").y, 3.0f);
    }
    TestWorld world;
};

TEST_F(Layouts, AnchorsScalersAndStretchersFollowEveryWindowResize) {
    ExpectLayout(Layout::For(1280.0f / 720.0f), "16:9 at load");
    EXPECT_EQ(world.log().ErrorCount(), 0);  // the objects before the cameras in the file found them too

    Screen::SetSize(1024, 768);
    world.Step();
    ExpectLayout(Layout::For(4.0f / 3.0f), "resized to 4:3");
    EXPECT_NEAR(Scale("Scaled").x, 2 * 0.8333f, 1e-3f);
    EXPECT_NEAR(Scale("Stretched").x, 0.9167f, 1e-3f);

    Screen::SetSize(1280, 720);
    world.Step();
    ExpectLayout(Layout::For(1280.0f / 720.0f), "back to 16:9: nothing compounds");

    // A clone of a scaled live object scales from the content's size, not from the scaled one.
    Screen::SetSize(1024, 768);
    world.Step();
    GameObject* clone = Instantiate(world.Find("Scaled"));
    EXPECT_NEAR(clone->transform()->localScale().x, 2 * 0.8333f, 1e-3f);
}

TEST_F(Layouts, RelativeAnchorsKeepToTheSafeArea) {
    // Equal 40-pixel insets left and right: the right anchor sits on the safe area's right edge.
    Screen::safeArea = Rect(40, 0, 1200, 720);
    world.Step();
    const float half = 5 * 1280.0f / 720.0f;
    EXPECT_NEAR(Pos("Right").x, -half + 2 * half * 1240.0f / 1280.0f, 1e-3f);
    EXPECT_NEAR(Pos("Right Locked").x, 5 * 1200.0f / 720.0f - 2, 1e-3f);
}

TEST_F(Layouts, ALoadingIndicatorSurvivesASceneLoad) {
    ASSERT_TRUE(world.Load("Plain"));
    GameObject* spinner = world.Find("Spinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->GetComponent<LoadingIndicator>()->Visible());
    EXPECT_EQ(world.Find("Top"), nullptr);
}

// The shipped HUD is laid out on a 16:9 window; on a narrower one every widget, the powerup banner
// with its longest name included, still lies whole inside the picture.
TEST(ShippedLayout, TheHudStaysWholeOnTheScreenOfANarrowerWindow) {
    HudWorld world;
    ASSERT_TRUE(world.ok());
    ASSERT_NE(world.StartGame(GameType::Hotspots), nullptr);
    PowerupUI* banner = world.hud()->GetComponentInChildren<PowerupUI>(true);
    ASSERT_NE(banner, nullptr);
    banner->Show(Powerup{HotspotPowerup::TriplePoints, 25.0f});
    const Camera* ui = GameObject::FindWithTag("UICamera")->GetComponent<Camera>();
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{800, 600}, std::pair{1280, 1024}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Screen::SetSize(w, h);
        world.Step(2);  // the anchors follow the window
        EXPECT_EQ(CutOffAtTheSides(world.hud(), *ui), "");
    }
    Screen::SetSize(1280, 720);
}

/// What an interface part covers on the screen: the bounds of its shown renderers.
std::vector<Bounds> Covers(GameObject* part) {
    std::vector<Bounds> out;
    for (Renderer* r : part->GetComponentsInChildren<Renderer>())
        if (const Bounds b = r->bounds(); r->enabled() && b.size().x > 0.0f && b.size().y > 0.0f) out.push_back(b);
    return out;
}

bool Overlap(const std::vector<Bounds>& one, const std::vector<Bounds>& other) {
    for (const Bounds& a : one)
        for (const Bounds& b : other)
            if (a.min().x < b.max().x && b.min().x < a.max().x && a.min().y < b.max().y && b.min().y < a.max().y) return true;
    return false;
}

// The banners a game in play can show at one time, each with its longest text: a run of ten shots
// with a Hotspots powerup on and a goal-tending call, under the header, at every window shape.
TEST(ShippedLayout, TheBannersThatCanShowTogetherLieClearOfEachOther) {
    HudWorld world;
    ASSERT_TRUE(world.ok());
    Player* main = world.StartGame(GameType::Hotspots);
    ASSERT_NE(main, nullptr);
    GameObject* hud = world.hud();
    hud->GetComponentInChildren<PowerupUI>(true)->Show(Powerup{HotspotPowerup::TriplePoints, 25.0f});
    hud->GetComponentInChildren<ChainUI>(true)->Show(main, 10);
    hud->GetComponentInChildren<GoalTendingUI>(true)->ShowGoalTending();
    hud->GetComponentInChildren<HeaderUI>(true)->Show(false);
    world.Step(30);
    const char* parts[] = {"Header Anchor/Header/Score", "Header Anchor/Header/Clock", "Header Anchor/Header/Pause Button",
                           "Powerup Banner", "Chain Banner", "Goal Tending"};
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{800, 600}, std::pair{1280, 1024}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Screen::SetSize(w, h);
        world.Step(2);  // the anchors follow the window
        std::vector<std::pair<std::string, std::vector<Bounds>>> shown;
        for (const char* path : parts) {
            Transform* part = hud->transform()->Find(path);
            ASSERT_NE(part, nullptr) << path;
            shown.emplace_back(path, Covers(part->gameObject()));
            EXPECT_FALSE(shown.back().second.empty()) << path << " shows";
        }
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(Overlap(shown[i].second, shown[j].second)) << shown[i].first << " lies over " << shown[j].first;
    }
    Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace cs::test
