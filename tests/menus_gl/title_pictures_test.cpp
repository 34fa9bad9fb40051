// The logo, the title menu, the store, a Hotspots game and its end screen drawn on a real GL picture
// (under Xvfb) as a player clicks through them, each kept in the gallery (GalleryDir).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "menus/EndGameScreen.h"
#include "menus/LevelingScreen.h"
#include "menus/Playerboard.h"
#include "menus/TitleManager.h"
#include "modes/GameState.h"
#include "modes/HotspotsGameManager.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"
#include "support/GlWindow.h"
#include "support/Pointer.h"
#include "support/RobotFinger.h"
#include "support/TestWorld.h"
#include "support/TitlePan.h"
#include "ui/UIButton.h"
#include "ui/UIScreen.h"

namespace cs::test {
namespace {

class TitlePictures : public ::testing::Test {
public:
    void SetUp() override {
        std::string error;
        if (!OpenGlWindow(world, 1280, 720, error)) {
            if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: " << error;
            FAIL() << error;
        }
    }

    /// Takes a picture of the next frame.
    /// The gallery's pictures at both sizes, then the 1280x720 one read back for comparing.
    std::shared_ptr<Texture2D> Picture(const std::string& name) {
        EXPECT_TRUE(GalleryPictures(world, name)) << name;
        std::string error;
        auto img = Texture2D::LoadImage((GalleryDir() / (name + "-1280x720.png")).string(), error);
        EXPECT_NE(img, nullptr) << error;
        return img;
    }
    void Click(const std::string& path) {
        world.In([&] {
            Camera* camera = GameObject::FindWithTag("UICamera")->GetComponent<Camera>();
            const Vector2 at = Pointer::On(camera, GameObject::Find(path));
            Pointer::Press(at);
            world.Step(2);
            Pointer::Release(at);
        });
        world.Step(2);
    }
    /// Plays with the robot finger, a frame at a time, until done() or the seconds run out.
    bool PlayUntil(RobotFinger& finger, const std::function<bool()>& done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (world.In(done)) return true;
            world.In([&] { finger.Step(); });
            world.Step();
        }
        return world.In(done);
    }
    static bool Shown(const char* path) {
        GameObject* go = GameObject::Find(path);
        return go && go->GetComponent<UIScreen>() && go->GetComponent<UIScreen>()->Visible();
    }
    /// The share of the pixels inside the box's screen rectangle (through the camera) that are near white.
    static double LightShare(const Texture2D& img, const Camera* cam, const Bounds& box) {
        const Vector3 a = cam->WorldToScreenPoint(box.min()), b = cam->WorldToScreenPoint(box.max());
        int light = 0, all = 0;
        for (int y = static_cast<int>(std::min(a.y, b.y)); y < static_cast<int>(std::max(a.y, b.y)); ++y)
            for (int x = static_cast<int>(std::min(a.x, b.x)); x < static_cast<int>(std::max(a.x, b.x)); ++x) {
                if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) continue;
                const Color32 p = img.GetPixel32(x, y);
                ++all;
                light += std::min({p.r, p.g, p.b}) > 200;
            }
        return all ? light / static_cast<double>(all) : 0.0;
    }
    static double Difference(const Texture2D& a, const Texture2D& b) {
        int differ = 0;
        for (int y = 0; y < a.height(); y += 4)
            for (int x = 0; x < a.width(); x += 4) {
                const Color32 p = a.GetPixel32(x, y), q = b.GetPixel32(x, y);
                differ += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
            }
        return differ / static_cast<double>((a.width() / 4) * (a.height() / 4));
    }

    PrefsSandbox sandbox;
    TestWorld world{ContentDir()};
};

TEST_F(TitlePictures, LogoTitleStoreAHotspotsGameAndItsEndScreenEachDrawTheirOwnPicture) {
    world.In([] {
        CloudPrefs::SetInt("FinishedTutorial", 1);  // the title, not the first run's tutorial
        CloudPrefs::SetInt("FinishedHotspotsTutorial", 1);
    });
    ASSERT_TRUE(world.Load("Start"));
    world.StepSeconds(1.6f);
    auto logo = Picture("logo");
    world.StepSeconds(4.5f);  // the logo time, then the title's launch
    ASSERT_NE(world.Find("3D Menus/Main"), nullptr);
    LaunchPastTitlePan(world);
    world.StepSeconds(0.2f);
    ASSERT_TRUE(world.In([] { return TitleManager::i()->state == MenuState::Main; }));
    auto title = Picture("title");
    Click("3D Menus/Main/Store");
    world.StepSeconds(2.6f);  // the store shows after 1 s, its header's drop takes 1.5 s
    ASSERT_TRUE(world.In([] { return Playerboard::i()->Visible(); }));
    auto store = Picture("store");
    ASSERT_TRUE(logo && title && store);
    EXPECT_GT(Difference(*logo, *title), 0.05);
    EXPECT_GT(Difference(*title, *store), 0.02);

    // Back from the store, into the Hotspots entry and its game, shortened to a few seconds.
    world.Key(KeyCode::Escape, true);
    world.Step();
    world.Key(KeyCode::Escape, false);
    world.StepSeconds(0.7f);
    ASSERT_TRUE(world.In([] { return TitleManager::i()->state == MenuState::Main; }));
    Click("3D Menus/Main/Hotspots");
    world.StepSeconds(0.5f);
    ASSERT_TRUE(world.In([] { return Shown("Menus/Hotspots"); }));
    world.In([] { HotspotsGameManager::i()->hotspotsGameTime = 6.0f; });
    Click("Menus/Hotspots/Play Hotspots");
    RobotFinger finger;
    auto playing = [] {
        return HotspotsGameManager::i()->RoundActive() && GameState::i()->CurrentState == GameState::State::Playing;
    };
    ASSERT_TRUE(PlayUntil(finger, playing, 15.0f)) << "the game begins after its camera pan";
    world.In([&] { EXPECT_EQ(GameState::i()->GameType, GameType::Hotspots); });
    PlayUntil(finger, [] { return false; }, 2.0f);
    auto hotspots = Picture("hotspots");

    auto ended = [] { return EndGameScreen::Current() && EndGameScreen::Current()->Visible; };
    // The level bar fills after the game; its continue button leads on to the results.
    auto levelAsks = [] {
        LevelingScreen* level = LevelingScreen::i();
        return level && level->Visible() && level->continueButton && level->continueButton->Visible();
    };
    // The bar fills by the score: a high-scoring game takes it longer.
    ASSERT_TRUE(PlayUntil(finger, levelAsks, 60.0f)) << "the game runs out of time and the level bar fills";
    world.StepSeconds(0.3f);
    Click("LevelingScreen/Continue");
    ASSERT_TRUE(PlayUntil(finger, ended, 10.0f)) << "the end-of-game screen shows";
    world.In([&] { finger.LiftAll(); });
    world.StepSeconds(2.0f);  // the screen's coins count up
    world.In([] {
        EXPECT_EQ(EndGameScreen::Current()->gameType, GameType::Hotspots);
        EXPECT_TRUE(EndGameScreen::Current()->challengesScreen->Visible());
    });
    auto endScreen = Picture("end-screen");
    ASSERT_TRUE(hotspots && endScreen);
    EXPECT_GT(Difference(*store, *hotspots), 0.05);
    EXPECT_GT(Difference(*hotspots, *endScreen), 0.02);

    // Quit goes back to the title's main menu.
    Click("End Game/Challenges/Quit");
    LaunchPastTitlePan(world);  // the Hangar loads again and its title pans in; a tap skips it
    ASSERT_TRUE(world.StepUntil([] { return Shown("3D Menus/Main"); }, 3.0f)) << "the title's main menu shows";
    EXPECT_TRUE(world.In([] { return TitleManager::i() && TitleManager::i()->state == MenuState::Main; }));
    EXPECT_FALSE(world.In([] { return EndGameScreen::Current() && EndGameScreen::Current()->Visible; }));
}

// The gallery of the title's screens: every menu, scores, settings, more games and the store's four
// tabs, each pictured at both window sizes (GalleryPictures: no flat placeholder block in any).
TEST_F(TitlePictures, EveryTitleMenuAndStoreTabForTheGallery) {
    world.In([] { CloudPrefs::SetInt("FinishedTutorial", 1); });
    ASSERT_TRUE(world.Load("Start"));
    world.StepSeconds(6.1f);
    LaunchPastTitlePan(world);
    world.StepSeconds(0.2f);
    ASSERT_TRUE(world.In([] { return TitleManager::i()->state == MenuState::Main; }));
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
        EXPECT_TRUE(world.In([&] { return Shown(m.screen); })) << m.screen;
        EXPECT_TRUE(GalleryPictures(world, m.picture));
        world.Key(KeyCode::Escape, true);
        world.Step();
        world.Key(KeyCode::Escape, false);
        ASSERT_TRUE(world.StepUntil([] { return TitleManager::i()->state == MenuState::Main; }, 3.0f));
        world.StepSeconds(0.7f);
    }
    Click("3D Menus/Main/Store");
    world.StepSeconds(2.6f);  // the store shows after 1 s, its header's drop takes 1.5 s
    ASSERT_TRUE(world.In([] { return Playerboard::i()->Visible(); }));
    // A tab of more than one page shows its page row: its white "1 OF 2" reads on a dark ground
    // whatever of the court stands behind it (at 4:3 the backboard once did).
    auto pageLabelReads = [](const std::string& file, const Texture2D& img) {
        if (!Playerboard::i()->subheader->Visible()) return;
        const Camera* ui = GameObject::FindWithTag("UICamera")->GetComponent<Camera>();
        const Renderer* text = Playerboard::i()->subheaderText->GetComponent<Renderer>();
        ASSERT_TRUE(text && text->isActiveAndEnabled()) << file;
        const double light = LightShare(img, ui, text->bounds());
        EXPECT_GT(light, 0.03) << file << ": the page label is drawn";
        EXPECT_LT(light, 0.35) << file << ": the page label's ground is light";
    };
    for (const char* tab : {"store-teams", "store-shoes", "store-balls", "store-dunks"}) {
        EXPECT_TRUE(GalleryPictures(world, tab, true, {}, pageLabelReads));
        Click("Menus/Store/Header/Next Category");
        world.StepSeconds(1.0f);
    }
}

}  // namespace
}  // namespace cs::test
