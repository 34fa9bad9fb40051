// The logo, the title menu and the store drawn on a real GL picture (under Xvfb) as a player clicks
// through them. Set CS_PICTURES_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "menus/Playerboard.h"
#include "menus/TitleManager.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Texture.h"
#include "support/Pointer.h"
#include "support/TestWorld.h"
#include "support/TitlePan.h"
#include "ui/UIScreen.h"

namespace cs::test {
namespace {

class TitlePictures : public ::testing::Test {
public:
    void SetUp() override {
        WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.vsync = false;
        std::string error;
        auto gl = world.In([&] { return GlRenderer::Create(o, error); });
        if (!gl && !std::getenv("DISPLAY")) GTEST_SKIP() << "no display: " << error;
        ASSERT_NE(gl, nullptr) << error;
        world.In([&] { RenderModule::Get().SetBackend(std::move(gl)); });
    }

    /// Takes a picture of the next frame.
    std::shared_ptr<Texture2D> Picture(const std::string& name) {
        const char* keep = std::getenv("CS_PICTURES_DIR");
        const std::filesystem::path dir = keep ? keep : std::filesystem::temp_directory_path();
        const std::string path = (dir / (name + ".png")).string();
        std::remove(path.c_str());
        world.In([&] { RenderModule::Get().RequestScreenshot(path); });
        world.Step();
        world.In([&] { EXPECT_TRUE(RenderModule::Get().FinishScreenshots()) << path; });
        std::string error;
        auto img = Texture2D::LoadImage(path, error);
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

TEST_F(TitlePictures, LogoTitleAndStoreEachDrawTheirOwnPicture) {
    world.In([] { CloudPrefs::SetInt("FinishedTutorial", 1); });  // the title, not the first run's tutorial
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
    world.StepSeconds(1.5f);
    ASSERT_TRUE(world.In([] { return Playerboard::i()->Visible(); }));
    auto store = Picture("store");
    ASSERT_TRUE(logo && title && store);
    EXPECT_GT(Difference(*logo, *title), 0.05);
    EXPECT_GT(Difference(*title, *store), 0.02);
}

}  // namespace
}  // namespace cs::test
