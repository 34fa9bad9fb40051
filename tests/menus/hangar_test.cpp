#include <gtest/gtest.h>

#include <string>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "menus/Playerboard.h"
#include "menus/TitleManager.h"
#include "platform/render/Camera.h"
#include "support/Pointer.h"
#include "support/TestWorld.h"
#include "ui/UIScreen.h"

namespace cs::test {
namespace {

// The game's own start scene and title scene, driven by clicks through the interface camera.
class Hangar : public ::testing::Test {
public:
    void SetUp() override {
        world.In([] { CloudPrefs::SetInt("FinishedTutorial", 1); });  // past the first run's tutorial
        ASSERT_TRUE(world.Load("Start"));
        world.Step();
        ASSERT_TRUE(world.Load("Hangar"));
        world.StepSeconds(2.5f);
        title = TitleManager::i();
        ASSERT_NE(title, nullptr);
        camera = GameObject::FindWithTag("UICamera")->GetComponent<Camera>();
    }
    void Click(const std::string& path) {
        GameObject* go = world.Find(path);
        ASSERT_NE(go, nullptr) << path;
        const Vector2 at = Pointer::On(camera, go);
        Pointer::Press(at);
        world.Step(2);
        Pointer::Release(at);
        world.Step(2);
    }
    bool Shown(const std::string& path) { return world.Find(path)->GetComponent<UIScreen>()->Visible(); }

    PrefsSandbox sandbox;
    TestWorld world{ContentDir()};
    TitleManager* title = nullptr;
    Camera* camera = nullptr;
};

TEST_F(Hangar, TheTitleOpensOnTheMainMenuAndItsButtonsLeadToTheStoreAndBack) {
    EXPECT_TRUE(Shown("3D Menus/Main"));
    for (const auto& line : world.log().lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    Click("3D Menus/Main/Store");
    world.StepSeconds(1.2f);
    EXPECT_EQ(title->state, MenuState::Store);
    EXPECT_TRUE(Playerboard::i()->Visible());
    world.Key(KeyCode::Escape, true);
    world.Step();
    world.Key(KeyCode::Escape, false);
    world.StepSeconds(0.4f);
    EXPECT_EQ(title->state, MenuState::Main);
    EXPECT_FALSE(Playerboard::i()->Visible());
    EXPECT_TRUE(Shown("3D Menus/Main"));

    world.StepSeconds(0.3f);  // the buttons listen 0.2 s after they show
    Click("3D Menus/Main/Hotspots");
    world.StepSeconds(0.3f);
    EXPECT_TRUE(Shown("Menus/Hotspots"));
}

}  // namespace
}  // namespace cs::test
