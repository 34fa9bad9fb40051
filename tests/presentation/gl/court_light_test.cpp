// The court under the arena lights on a real GL picture (under Xvfb): in play the floor keeps the
// brown of its wood instead of washing out to pale yellow.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Texture.h"
#include "support/GameWorld.h"

namespace cs::test {
namespace {

/// Wood: red leads, green a good deal lower, blue lower still, and nothing clipped at full brightness.
bool Wooden(Color32 c) {
    const float r = c.r, g = c.g, b = c.b;
    return r > 120.0f && r < 250.0f && g > 0.55f * r && g < 0.86f * r && b > 0.2f * r && b < 0.68f * r;
}

TEST(CourtLight, InPlayTheFloorReadsAsWoodUnderTheArenaLights) {
    GameWorld world(GameType::Arcade, 1, [] { CloudPrefs::SetInt("FinishedTutorial", 1); });
    ASSERT_TRUE(world.ok());
    WindowOptions o;
    o.width = 640;
    o.height = 360;
    o.vsync = false;
    std::string error;
    auto gl = world.In([&] { return GlRenderer::Create(o, error); });
    if (!gl && !std::getenv("DISPLAY")) GTEST_SKIP() << "no display: " << error;
    ASSERT_NE(gl, nullptr) << error;
    world.In([&] { RenderModule::Get().SetBackend(std::move(gl)); });
    ASSERT_TRUE(world.RunUntilActive());

    const std::string path = (std::filesystem::temp_directory_path() / "courtside-court-light.png").string();
    std::remove(path.c_str());
    world.In([&] { RenderModule::Get().RequestScreenshot(path); });
    world.Step();
    world.In([&] { EXPECT_TRUE(RenderModule::Get().FinishScreenshots()) << path; });
    auto img = Texture2D::LoadImage(path, error);
    ASSERT_NE(img, nullptr) << error;

    // Open floor between the centre circle and the keys, clear of the lines; a player may stand on one.
    int seen = 0, wooden = 0;
    std::string others;
    for (float x : {-14.0f, -9.0f, 9.0f, 14.0f})
        for (float z : {-16.0f, -8.0f}) {
            const Vector3 p = world.In([&] { return Camera::main()->WorldToScreenPoint({x, 0.0f, z}); });
            if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x >= img->width() || p.y >= img->height()) continue;
            const Color32 c = img->GetPixel32(static_cast<int>(p.x), static_cast<int>(p.y));
            ++seen;
            wooden += Wooden(c);
            if (!Wooden(c))
                others += " (" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
        }
    ASSERT_GE(seen, 6) << path;
    EXPECT_GE(wooden, seen - 2) << path << others;
}

}  // namespace
}  // namespace cs::test
