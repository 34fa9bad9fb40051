// The HUD header and its score sit where their anchors put them on a real GL picture (under Xvfb),
// at two window shapes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "modes/GameState.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"
#include "simulation/CourtManager.h"
#include "support/GlWindow.h"
#include "support/HudWorld.h"
#include "modes/Powerup.h"
#include "ui/ChainUI.h"
#include "ui/PowerupUI.h"
#include "ui/ScoreUI.h"
#include "ui/UIManager.h"

namespace cs::test {
namespace {

struct Spot {
    float x = 0, y = 0;  ///< centroid, pixels from the top left
    int count = 0;
};

/// The centroid of the score plate's red in the picture's top-left quarter (the jerseys are lower).
Spot PlateCentroid(const Texture2D& img) {
    Spot s;
    double sx = 0, sy = 0;
    for (int y = 0; y < img.height() / 4; ++y)
        for (int x = 0; x < img.width() / 2; ++x) {
            // GetPixel32 reads rows from the bottom: row 0 is the picture's lowest line.
            Color32 c = img.GetPixel32(x, img.height() - 1 - y);
            if (c.r > 170 && c.g < 90 && c.b < 80) {
                sx += x, sy += y;
                ++s.count;
            }
        }
    if (s.count) s.x = static_cast<float>(sx / s.count), s.y = static_cast<float>(sy / s.count);
    return s;
}

class HudPixels : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(HudPixels, TheHeaderAndScoreSitWhereTheAnchorsPutThem) {
    const auto [width, height] = GetParam();
    HudWorld world;
    ASSERT_TRUE(world.ok());
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.vsync = false;
    std::string error;
    auto gl = GlRenderer::Create(o, error);
    if (!gl && !std::getenv("DISPLAY")) GTEST_SKIP() << "no display: " << error;
    ASSERT_NE(gl, nullptr) << error;
    RenderModule::Get().SetBackend(std::move(gl));

    world.StartGame(GameType::Arcade);
    CourtManager::i()->SetLeftScore(12);
    CourtManager::i()->SetRightScore(9);
    CourtManager::i()->SetGameClock(125.0f);
    ScoreUI::i()->NewGame();
    UIManager::i()->ShowControls();
    world.StepSeconds(0.7f);  // the header's slide-in

    const std::string path =
        (std::filesystem::temp_directory_path() / ("courtside-hud-" + std::to_string(width) + ".png")).string();
    std::remove(path.c_str());
    RenderModule::Get().RequestScreenshot(path);
    world.Step();
    ASSERT_TRUE(RenderModule::Get().FinishScreenshots()) << path;
    auto img = Texture2D::LoadImage(path, error);
    ASSERT_NE(img, nullptr) << error;
    ASSERT_EQ(img->width(), width);
    ASSERT_EQ(ScoreUI::i()->textMesh->text(), "12-9");

    const Spot plate = PlateCentroid(*img);
    ASSERT_GT(plate.count, 200) << "no score plate in " << path;
    EXPECT_NEAR(plate.x, 0.18f * width, 0.02f * width) << path;
    EXPECT_NEAR(plate.y, 0.10f * height, 0.02f * height) << path;
    // The score's text is drawn on the plate: bright pixels at its centre row.
    int bright = 0;
    const int row = img->height() - 1 - static_cast<int>(plate.y);
    for (int x = static_cast<int>(plate.x) - width / 20; x < static_cast<int>(plate.x) + width / 20; ++x) {
        Color32 c = img->GetPixel32(x, row);
        bright += c.r > 220 && c.g > 220 && c.b > 220;
    }
    EXPECT_GT(bright, 2) << path;
}

INSTANTIATE_TEST_SUITE_P(Windows, HudPixels, ::testing::Values(std::make_pair(1280, 720), std::make_pair(800, 600)));

// The gallery's look at the banners a run of shots shows beside a powerup, at every window shape.
TEST(HudBanners, ARunOfShotsAndAPowerupArePicturedAtEveryWindowShape) {
    HudWorld world;
    ASSERT_TRUE(world.ok());
    std::string error;
    if (!OpenGlWindow(world, 1280, 720, error)) {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: " << error;
        FAIL() << error;
    }
    Player* main = world.StartGame(GameType::Hotspots);
    ASSERT_NE(main, nullptr);
    UIManager::i()->ShowControls();
    world.hud()->GetComponentInChildren<PowerupUI>(true)->Show(Powerup{HotspotPowerup::TriplePoints, 25.0f});
    world.hud()->GetComponentInChildren<ChainUI>(true)->Show(main, 10);
    world.StepSeconds(0.7f);  // the header's slide-in
    EXPECT_TRUE(GalleryPictures(world, "hud-banners", true));
}

}  // namespace
}  // namespace cs::test
