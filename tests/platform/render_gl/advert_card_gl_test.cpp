// The desktop advert card covers the whole picture of the game's cameras (pixels under Xvfb).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/render/GlRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Texture.h"
#include "platform/services/Services.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

TEST(AdvertCardGl, TheCardCoversTheGameAndShowsItsText) {
    TestWorld world;
    WindowOptions o;
    o.width = 640;
    o.height = 360;
    o.vsync = false;
    std::string error;
    auto gl = GlRenderer::Create(o, error);
    if (!gl && !std::getenv("DISPLAY")) GTEST_SKIP() << "no display: " << error;
    ASSERT_NE(gl, nullptr) << error;
    world.engine().AddModule(std::make_unique<RenderModule>(std::move(gl)));
    ASSERT_TRUE(world.Load("RenderShowcase"));
    Services::Get().UseDesktop();
    Services::Get().adverts().ShowInterstitial();
    world.Step();  // the card opens at this frame's input step

    const std::string path = (std::filesystem::temp_directory_path() / "courtside-advert-card.png").string();
    std::remove(path.c_str());
    RenderModule::Get().RequestScreenshot(path);
    world.Step();
    ASSERT_TRUE(RenderModule::Get().FinishScreenshots());  // written off the frame
    auto img = Texture2D::LoadImage(path, error);
    ASSERT_NE(img, nullptr) << error;
    int background = 0, bright = 0;
    for (int y = 0; y < img->height(); y += 4) {
        for (int x = 0; x < img->width(); x += 4) {
            Color32 c = img->GetPixel32(x, y);
            background += c.r < 40 && c.g < 40 && c.b < 45;
            bright += c.r > 200 && c.g > 200 && c.b > 200;
        }
    }
    const int samples = (img->height() / 4) * (img->width() / 4);
    EXPECT_GT(background, samples * 9 / 10);  // the dark card, not the scene
    EXPECT_GT(bright, 20);                    // "Advert" and the countdown
    EXPECT_LT(img->GetPixel32(4, 4).r, 40);
}

}  // namespace
}  // namespace cs::test
