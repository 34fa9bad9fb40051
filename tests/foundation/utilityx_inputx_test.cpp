/*
 * Checks the Utilityx, Screenx and Inputx helpers against small worlds that the tests advance by
 * hand with Step. The hierarchy tests put recording functions in place of the renderer, collider
 * and colour switches, so each effect is read back from SwitchProbe components. The input tests
 * queue pointer or touch events first and look at them after the next Step. Switches, time scale
 * and touch path are static, so they outlive a single test; the two fixtures reset theirs in
 * TearDown.
 */
#include <gtest/gtest.h>

#include "PrefsSandbox.h"
#include "StartupProbes.h"
#include "foundation/HierarchySwitches.h"
#include "foundation/Inputx.h"
#include "foundation/Screenx.h"
#include "foundation/Utilityx.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

// Serves as both the renderer and the collider switch. Only a real flip is counted, so setting
// both to the same value adds one change, not two.
void ProbeSwitch(GameObject* go, bool on) {
    if (auto* p = go->GetComponent<SwitchProbe>(); p && p->on != on) {
        p->on = on;
        ++p->changes;
    }
}

class Hierarchy : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp and makes gtest skip the test body, so no test runs with
        // a null root; TearDown still runs.
        ASSERT_TRUE(world.Load("FoundationHierarchy"));
        root = world.Find("Stars")->transform();
        HierarchySwitches::setRendererEnabled = &ProbeSwitch;
        HierarchySwitches::setColliderEnabled = &ProbeSwitch;
        HierarchySwitches::setMainColor = [](GameObject* go, const Color& c) {
            if (auto* p = go->GetComponent<SwitchProbe>()) p->color = c;
        };
    }
    void TearDown() override { HierarchySwitches::Restore(); }
    SwitchProbe* Probe(const char* path) { return world.Find(path)->GetComponent<SwitchProbe>(); }

    TestWorld world;
    Transform* root = nullptr;
};

TEST_F(Hierarchy, SwitchesReachInactiveChildrenAndTouchOnlyDifferingStates) {
    Utilityx::SetVisibility(root, false);
    SwitchProbe* deep = root->Find("Hidden/Deep Star")->gameObject()->GetComponent<SwitchProbe>();
    EXPECT_FALSE(deep->on);
    EXPECT_FALSE(Probe("Stars")->on);
    // A second identical call must leave the count at 1.
    Utilityx::SetVisibility(root, false);
    EXPECT_EQ(deep->changes, 1);
    root->Find("Hidden")->gameObject()->SetActive(true);
    EXPECT_FALSE(deep->on);  // reactivating shows nothing until the switch turns it back on
    Screenx::SetVisibility(root, true);
    EXPECT_TRUE(deep->on);
    Utilityx::SetColor(root, Color::red());
    EXPECT_EQ(deep->color, Color::red());
    Utilityx::SetLayer(root, 9);
    EXPECT_EQ(root->Find("Hidden/Net")->gameObject()->layer(), 9);
    Utilityx::EmitRecursively(root, true);  // no particle systems here: passes over everything
}

TEST_F(Hierarchy, SearchesSkipInactiveSubtreesAndCompareCase) {
    // Two transforms differ only in case: "Rim" under "Star One" and "rim" directly under the
    // root. Each exact search must find its own.
    Transform* rim = Utilityx::FindTransform(root, "Rim");
    ASSERT_NE(rim, nullptr);
    EXPECT_EQ(rim->parent()->gameObject()->name(), "Star One");
    EXPECT_EQ(Utilityx::FindTransform(root, "rim")->parent(), root);
    EXPECT_EQ(Utilityx::FindTransform(root, "Net"), nullptr);  // under an inactive parent
    EXPECT_EQ(Utilityx::FindTransform(root, "Stars"), root);
    // Unlike FindTransform, this search ignores case, as "TWO" finding "StarTwo" shows. "DEEP"
    // fails because "Deep Star" lies under the inactive "Hidden".
    EXPECT_EQ(Utilityx::FindTransformContaining(root, "DEEP"), nullptr);
    EXPECT_EQ(Utilityx::FindTransformContaining(root, "TWO")->gameObject()->name(), "StarTwo");

    std::vector<Transform*> stars = Utilityx::FindTransformsContaining(root, "star");
    // Fatal, because the lines below index the vector. "Deep Star" would be a fourth match if
    // inactive subtrees were searched.
    ASSERT_EQ(stars.size(), 3u);
    EXPECT_EQ(stars[0], root);
    EXPECT_EQ(stars[1]->gameObject()->name(), "Star One");
    EXPECT_EQ(stars[2]->gameObject()->name(), "StarTwo");
    EXPECT_EQ(Utilityx::ActiveChildCount(root), 3);
    root->gameObject()->SetActive(false);
    EXPECT_EQ(Utilityx::FindTransform(root, "Stars"), root);  // the top is tested even when inactive
    EXPECT_EQ(Utilityx::FindTransform(root, "Rim"), nullptr);
}

TEST_F(Hierarchy, ReplaceComponentSwapsInANewEnabledOne) {
    GameObject* go = world.Find("Stars");
    SwitchProbe* old = go->GetComponent<SwitchProbe>();
    SwitchProbe* fresh = Utilityx::ReplaceComponent<SwitchProbe>(go);
    EXPECT_NE(fresh, old);
    EXPECT_TRUE(fresh->isActiveAndEnabled());
    // Destruction is deferred: old is still readable here, but must not be used after the Step
    // below.
    EXPECT_TRUE(old->destroyRequested());
    world.Step();
    EXPECT_EQ(go->GetComponents<SwitchProbe>().size(), 1u);
    Utilityx::RemoveComponent<SwitchProbe>(go);
    world.Step();
    EXPECT_EQ(go->GetComponent<SwitchProbe>(), nullptr);
}

TEST(Utilityx, ValuesAndLaunchFlags) {
    Engine world;  // the screen's height
    PrefsSandbox prefs;
    EXPECT_EQ(Utilityx::ParseInt(" -42 "), -42);
    EXPECT_FLOAT_EQ(Utilityx::ParseFloat("2.5"), 2.5f);
    // Created just before the bad parse, so the single message counted belongs to "2,5", which
    // yields 0.
    LogCapture log;
    EXPECT_EQ(Utilityx::ParseInt("2,5"), 0);
    EXPECT_EQ(log.CountContaining("not in a correct format"), 1);
    EXPECT_EQ(Utilityx::Truncate("Fourteen chars", 12), "Fourteen cha");
    EXPECT_EQ(Utilityx::Truncate("Bob", 12), "Bob");
    // The limit counts characters, not bytes: the two kept here take three bytes, as the second is
    // a two-byte UTF-8 sequence.
    EXPECT_EQ(Utilityx::Truncate("J\xC3\xBCrgen", 2), "J\xC3\xBC");  // never cuts a character in half
    EXPECT_TRUE(Utilityx::FirstLaunch());
    PlayerPrefs::SetInt("FirstLaunch", 1);
    EXPECT_FALSE(Utilityx::FirstLaunch());
    // The daily flag does not depend on the FirstLaunch key set above.
    EXPECT_TRUE(Utilityx::FirstLaunchOfTheDay());
    EXPECT_EQ(Screenx::TouchToScreenCords({10, 20}), Vector2(10, static_cast<float>(Screen::height) - 20));
}

TEST(Utilityx, DeltaTimeIsRealTimeDuringPause) {
    TestWorld world;
    Time::timeScale = 0.001f;
    world.Step();
    EXPECT_NEAR(Utilityx::DeltaTime(), 1.0f / 60.0f, 1e-5f);
    // Pausing mid-frame (after the frame's times were set) must not turn the frame into 16 s.
    Time::timeScale = 1.0f;
    world.Step();
    // Dividing the frame's unscaled-speed delta by this new scale would give (1/60) / 0.001, about
    // 16.7 s.
    Time::timeScale = 0.001f;
    EXPECT_NEAR(Utilityx::DeltaTime(), 1.0f / 60.0f, 1e-5f);
}

class InputxTest : public ::testing::Test {
protected:
    void TearDown() override { Inputx::touchPath = kBuildUsesTouchPath; }
    TestWorld world;
};

TEST_F(InputxTest, PointerPathFollowsFire1AndThePointer) {
    // The mouse expectations below hold only on the pointer path, so the test stops at once if
    // touch is selected.
    ASSERT_FALSE(Inputx::touchPath);
    InputFeed::MouseMove({100, 50});
    InputFeed::MouseButton(0, true);
    world.Step();
    EXPECT_TRUE(Inputx::InputDown());
    EXPECT_TRUE(Inputx::InputDownStart(0));
    EXPECT_EQ(Inputx::InputDownCount(), 1);
    EXPECT_EQ(Inputx::InputPosition(1), Vector3(100, 50, 0));  // the index is ignored
    // The pointer at (100, 50) lies outside the first rectangle and inside the second.
    EXPECT_TRUE(Inputx::InputDownNotInRect({0, 0, 50, 50}));
    EXPECT_FALSE(Inputx::InputDownNotInRect({0, 0, 200, 200}));
    world.Step();
    EXPECT_TRUE(Inputx::InputDown());
    // The start lasts one frame, while InputDown stays true as long as the button is held.
    EXPECT_FALSE(Inputx::InputDownStart(0));
    InputFeed::MouseButton(0, false);
    world.Step();
    EXPECT_FALSE(Inputx::InputDown());
    EXPECT_TRUE(Inputx::InputUp(0));
    EXPECT_EQ(Inputx::InputCount(), 0);
    EXPECT_TRUE(Inputx::InputDownNotInRect({0, 0, 50, 50}));  // the button is not looked at
}

TEST_F(InputxTest, TouchPathReadsSingleTouches) {
    Inputx::touchPath = true;
    world.TouchDown(3, {10, 10});
    world.TouchDown(4, {300, 300});
    world.Step();
    EXPECT_TRUE(Inputx::InputDown());
    // Indices follow the list of current touches, not the finger ids 3 and 4: index 1 is the touch
    // at (300, 300).
    EXPECT_TRUE(Inputx::InputDownStart(1));
    EXPECT_EQ(Inputx::InputDownCount(), 2);
    EXPECT_EQ(Inputx::InputPosition(1), Vector3(300, 300, 0));
    // An index past the last touch gives the zero vector, and InputUp below counts such a missing
    // touch as up.
    EXPECT_EQ(Inputx::InputPosition(5), Vector3::zero());
    // One touch outside is enough: (10, 10) is inside, (300, 300) is not.
    EXPECT_TRUE(Inputx::InputDownNotInRect({0, 0, 100, 100}));
    EXPECT_TRUE(Inputx::InputUp(5));
    world.TouchUp(3, {10, 10});
    world.Step();
    EXPECT_TRUE(Inputx::InputUp(0));
    // The lifted touch is still listed at index 0 in the frame it ends; after this Step only the
    // one at (300, 300) remains, inside the last rectangle.
    world.Step();
    EXPECT_EQ(Inputx::InputDownCount(), 1);
    EXPECT_FALSE(Inputx::InputDownNotInRect({200, 200, 200, 200}));
}

}  // namespace
}  // namespace cs::test
