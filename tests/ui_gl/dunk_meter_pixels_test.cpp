// The dunk meter on a real GL picture (under Xvfb): it sits just above the right button, away from the
// middle of the picture, empty at the start of play and filled once the main player's dunk power is full.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Texture.h"
#include "players/Player.h"
#include "support/GameWorld.h"
#include "support/GlWindow.h"

namespace cs::test {
namespace {

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< pixels, rows from the bottom
};

/// Share of the box's pixels in the meter's fill colour (full red, yellow to orange; the wooden floor
/// has less red).
float FillShare(const Texture2D& img, const Box& b) {
    int fill = 0, all = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x, ++all) {
            const Color32 c = img.GetPixel32(x, y);
            fill += c.r >= 250 && c.g > 100 && c.g < 210 && c.b < 80;
        }
    return all ? static_cast<float>(fill) / static_cast<float>(all) : 0.0f;
}

class DunkMeterPixels : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(world.ok());
        std::string error;
        if (!OpenGlWindow(world, 640, 360, error)) {
            if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: " << error;
            FAIL() << error;
        }
    }

    std::shared_ptr<Texture2D> Picture(const std::string& name) {
        const std::string path = (std::filesystem::temp_directory_path() / ("courtside-meter-" + name + ".png")).string();
        auto img = TakePicture(world, path);
        EXPECT_NE(img, nullptr) << path;
        return img;
    }

    /// The fill's rectangle on the picture, as the controller camera sees it.
    Box MeterBox() {
        return world.In([] {
            GameObject* fill = GameObject::Find("Dunk Bars/Dunk Meter/Controller Meter/Fill");
            GameObject* camObject = GameObject::Find("Controls");
            Camera* cam = camObject ? camObject->GetComponent<Camera>() : nullptr;
            if (!fill || !cam) return Box{};
            const Vector3 c = fill->transform()->position(), half = fill->transform()->lossyScale() * 0.5f;
            const Vector3 lo = cam->WorldToScreenPoint(c - half), hi = cam->WorldToScreenPoint(c + half);
            return Box{static_cast<int>(lo.x) + 2, static_cast<int>(lo.y) + 1, static_cast<int>(hi.x) - 2,
                       static_cast<int>(hi.y) - 1};
        });
    }

    GameWorld world{GameType::Arcade, 1, [] { CloudPrefs::SetInt("FinishedTutorial", 1); }};
};

TEST_F(DunkMeterPixels, TheMeterSitsAboveTheRightButtonAndFillsWithTheDunkPower) {
    ASSERT_TRUE(world.RunUntilActive());
    const Box meter = MeterBox();
    ASSERT_GT(meter.x1 - meter.x0, 10);
    ASSERT_GT(meter.y1 - meter.y0, 2);
    EXPECT_GT(meter.x0, 640 * 3 / 4) << "right side";
    EXPECT_LT(meter.y1, 360 / 2) << "lower half";

    world.In([] { GameState::i()->MainPlayer()->SetDunkPower(0.0f); });
    auto empty = Picture("empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_LT(FillShare(*empty, meter), 0.05f);

    world.In([] { GameState::i()->MainPlayer()->SetDunkPower(1.0f); });
    world.Run(1.0f);
    auto full = Picture("full");
    ASSERT_NE(full, nullptr);
    EXPECT_GT(FillShare(*full, meter), 0.6f);
}

}  // namespace
}  // namespace cs::test
