// The logo scene on a real GL picture (under Xvfb), at two window shapes: once the emblem has
// dropped in, it is a picture (a ball, a word mark) rather than a flat box on a flat slab.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "foundation/PrefsSandbox.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "support/GlWindow.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

class LogoPictures : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(LogoPictures, TheEmblemIsAPictureWithNoFlatBlockAroundIt) {
    const auto [width, height] = GetParam();
    PrefsSandbox sandbox;
    TestWorld world{ContentDir()};
    std::string error;
    const bool opened = OpenGlWindow(world, width, height, error);
    if (!opened && !std::getenv("DISPLAY")) GTEST_SKIP() << "no display: " << error;
    ASSERT_TRUE(opened) << error;
    ASSERT_TRUE(world.Load("Start"));
    world.StepSeconds(1.8f);  // the emblem has dropped into place
    ASSERT_NE(world.Find("Logo"), nullptr);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("courtside-logo-" + std::to_string(width) + "x" + std::to_string(height) + ".png"))
                                 .string();
    auto img = TakePicture(world, path);
    ASSERT_NE(img, nullptr) << path;

    // Every colour but the background's, sampled over the picture: none fills a block of more than
    // 1 % of it (the old emblem was one orange box, and the slab below it one flat face).
    const Color32 background = world.In([] { return Color32::From(Camera::main()->backgroundColor); });
    std::set<uint32_t> seen;
    int orange = 0;
    for (int y = 0; y < img->height(); y += 8)
        for (int x = 0; x < img->width(); x += 8) {
            const Color32 c = img->GetPixel32(x, y);
            orange += c.r > 180 && c.g > 70 && c.g < 170 && c.b < 90;
            const uint32_t key = uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
            if ((c.r == background.r && c.g == background.g && c.b == background.b) || !seen.insert(key).second) continue;
            EXPECT_LE(LargestFlatRectangle(*img, c), img->width() * img->height() / 100)
                << path << ": a flat block of " << int(c.r) << "," << int(c.g) << "," << int(c.b);
        }
    EXPECT_GT(orange, 40) << path << ": no ball in the emblem";
}

INSTANTIATE_TEST_SUITE_P(Windows, LogoPictures, ::testing::Values(std::make_pair(1280, 720), std::make_pair(800, 600)));

}  // namespace
}  // namespace cs::test
