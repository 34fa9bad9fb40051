// The gallery of the title's screens: a player clicks through every menu, the store's four tabs,
// the settings, the scores and more games, and each screen is pictured at both window sizes
// (GalleryPictures: also no flat placeholder block in any of them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "menus/Playerboard.h"
#include "menus/TitleManager.h"
#include "platform/render/Camera.h"
#include "support/GlWindow.h"
#include "support/Pointer.h"
#include "support/TestWorld.h"
#include "support/TitlePan.h"
#include "ui/UIScreen.h"

namespace cs::test {
namespace {

// Drives the real scenes with pointer and key input, in a GL window opened before each test.
class Gallery : public ::testing::Test {
public:
    void SetUp() override {
        std::string error;
        if (!OpenGlWindow(world, 1280, 720, error)) {
            // A machine without a display skips the test; where DISPLAY is set, a window that does
            // not open is a failure.
            if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: " << error;
            FAIL() << error;
        }
    }
    // Taps the middle of a frame-by-frame press: two frames held, two more after the release. The
    // ASSERT leaves only the lambda, so a missing target is reported but the calling test goes on.
    void Click(const std::string& path) {
        world.In([&] {
            GameObject* target = GameObject::Find(path);
            ASSERT_NE(target, nullptr) << path;
            Camera* camera = GameObject::FindWithTag("UICamera")->GetComponent<Camera>();
            // Worked out once, so press and release land on the same point even if the target
            // moves in between.
            const Vector2 at = Pointer::On(camera, target);
            Pointer::Press(at);
            world.Step(2);
            Pointer::Release(at);
        });
        world.Step(2);
    }
    void BackKey() {
        world.Key(KeyCode::Escape, true);
        world.Step();
        world.Key(KeyCode::Escape, false);
        world.StepSeconds(0.7f);
    }
    // False for a missing object or one without a UIScreen, so a wrong path reads as not shown.
    static bool Shown(const char* path) {
        GameObject* go = GameObject::Find(path);
        return go && go->GetComponent<UIScreen>() && go->GetComponent<UIScreen>()->Visible();
    }

    PrefsSandbox sandbox;
    TestWorld world{ContentDir()};
};

TEST_F(Gallery, EveryTitleMenuAndStoreTab) {
    // Set before Start loads, so that the title comes up rather than the first run's tutorial.
    world.In([] { CloudPrefs::SetInt("FinishedTutorial", 1); });
    ASSERT_TRUE(world.Load("Start"));
    world.StepSeconds(6.1f);
    LaunchPastTitlePan(world);
    world.StepSeconds(0.2f);
    ASSERT_TRUE(world.In([] { return TitleManager::i()->state == MenuState::Main; }));
    EXPECT_TRUE(GalleryPictures(world, "title"));

    struct Menu {
        const char* button;
        const char* screen;
        const char* picture;
    };
    for (const Menu& m : {Menu{"Singleplayer", "Menus/Arcade", "menu-singleplayer"},
                          Menu{"Multiplayer", "Menus/Multiplayer", "menu-multiplayer"},
                          Menu{"Hotspots", "Menus/Hotspots", "menu-hotspots"},
                          Menu{"Scores", "Menus/Stats", "scores"}, Menu{"Settings", "Menus/Settings", "settings"},
                          Menu{"More Games", "Menus/More Games", "more-games"}}) {
        SCOPED_TRACE(m.button);
        Click(std::string("3D Menus/Main/") + m.button);
        world.StepSeconds(1.0f);
        // Only an EXPECT: a wrong screen is noted and still pictured. The return to the main menu
        // below is an ASSERT, because the next entry's button is clicked from there.
        EXPECT_TRUE(world.In([&] { return Shown(m.screen); })) << m.screen;
        EXPECT_TRUE(GalleryPictures(world, m.picture));
        BackKey();
        ASSERT_TRUE(world.StepUntil([] { return TitleManager::i()->state == MenuState::Main; }, 3.0f));
    }

    Click("3D Menus/Main/Store");
    world.StepSeconds(1.5f);
    ASSERT_TRUE(world.In([] { return Playerboard::i()->Visible(); }));
    // The names only label the pictures, so their order has to follow the one in which Next
    // Category walks the tabs. The current tab is pictured before the click, so the first needs
    // none.
    for (const char* tab : {"store-teams", "store-shoes", "store-balls", "store-dunks"}) {
        EXPECT_TRUE(GalleryPictures(world, tab));
        Click("Menus/Store/Header/Next Category");
        world.StepSeconds(1.0f);
    }
}

}  // namespace
}  // namespace cs::test
