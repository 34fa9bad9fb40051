// Flying texts on a real GL picture (under Xvfb), at two window shapes: a text is drawn over the
// court geometry between it and the camera and over the HUD's panels (the clock).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "modes/GameState.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "simulation/CourtManager.h"
#include "support/GlWindow.h"
#include "support/HudWorld.h"
#include "ui/FlyingText.h"
#include "ui/FlyingTextManager.h"
#include "ui/ScoreUI.h"
#include "ui/UIManager.h"

namespace cs::test {
namespace {

int Luminance(Color32 c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;  ///< pixels from the lower left
    void Add(const Vector3& p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    /// The middle part (a share of each side), clear of the object's edges.
    Box Inner(float share) const {
        const float dx = (x1 - x0) * (1 - share) / 2, dy = (y1 - y0) * (1 - share) / 2;
        return {x0 + dx, y0 + dy, x1 - dx, y1 - dy};
    }
};

/// The screen box of a box-shaped object (its transform's scale as its size) seen by the camera.
Box ScreenBox(const Camera& camera, const Transform& t) {
    Box b;
    const Vector3 half = t.lossyScale() * 0.5f;
    for (int k = 0; k < 8; ++k)
        b.Add(camera.WorldToScreenPoint(
            t.position() + Vector3{k & 1 ? half.x : -half.x, k & 2 ? half.y : -half.y, k & 4 ? half.z : -half.z}));
    return b;
}

/// Pixels in the box that the text turns (near) white.
int Whitened(const Texture2D& with, const Texture2D& without, const Box& b) {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(b.y0)); y < std::min(with.height(), static_cast<int>(b.y1)); ++y)
        for (int x = std::max(0, static_cast<int>(b.x0)); x < std::min(with.width(), static_cast<int>(b.x1)); ++x) {
            const int on = Luminance(with.GetPixel32(x, y)), off = Luminance(without.GetPixel32(x, y));
            n += on > 170 && on - off > 80;
        }
    return n;
}

class FlyingTextPixels : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(FlyingTextPixels, ATextIsDrawnOverTheCourtInFrontOfItAndOverTheHudPanels) {
    const auto [width, height] = GetParam();
    HudWorld world;
    ASSERT_TRUE(world.ok());
    std::string error;
    const bool opened = OpenGlWindow(world, width, height, error);
    if (!opened && !std::getenv("DISPLAY")) GTEST_SKIP() << "no display: " << error;
    ASSERT_TRUE(opened) << error;
    world.StartGame(GameType::Arcade);
    CourtManager::i()->SetGameClock(125.0f);
    ScoreUI::i()->NewGame();
    UIManager::i()->ShowControls();
    world.StepSeconds(0.7f);  // the header's slide-in

    Camera* main = Camera::main();
    Camera* ui = GameObject::FindWithTag("UICamera")->GetComponent<Camera>();
    ASSERT_TRUE(main && ui);
    const Transform* clock = world.hud()->transform()->Find("Header Anchor/Header/Clock/Plate");
    ASSERT_NE(clock, nullptr);
    struct Case {
        const char* in_front;
        Box box;     ///< where the text's pixels must show
        Vector3 at;  ///< the text's world position
    };
    // Behind the floor as the main camera sees it, as a text behind a basket's post is.
    const Vector3 eye = main->transform()->position(), spot{0, 0, -3};
    const Vector3 seen = main->WorldToScreenPoint(spot);
    const float reach = 0.08f * static_cast<float>(height);
    const Box floorBox{seen.x - reach, seen.y - reach, seen.x + reach, seen.y + reach};
    const Box clockBox = ScreenBox(*ui, *clock);
    const Vector3 underClock =
        main->ScreenToWorldPoint({(clockBox.x0 + clockBox.x1) / 2, (clockBox.y0 + clockBox.y1) / 2, 30.0f});
    const Case cases[] = {{"the court's floor", floorBox, spot + (spot - eye).normalized() * 5.0f},
                          {"the clock's panel", clockBox.Inner(0.8f), underClock}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in_front);
        FlyingText* text = FlyingTextManager::i()->CreateCoinText(c.at, 10);
        ASSERT_NE(text, nullptr);
        world.StepSeconds(0.5f);  // floated up; it stays for its visible time
        text->transform()->SetPosition(c.at);
        const std::string name = "courtside-flying-text-" + std::to_string(width) + "-" + std::to_string(&c - cases);
        auto with = TakePicture(world, (std::filesystem::temp_directory_path() / (name + ".png")).string());
        Renderer* label = text->text->renderer();
        label->SetEnabled(false);
        auto without = TakePicture(world, (std::filesystem::temp_directory_path() / (name + "-without.png")).string());
        label->SetEnabled(true);
        ASSERT_TRUE(with && without);
        EXPECT_GT(Whitened(*with, *without, c.box), 20) << "the text is hidden by " << c.in_front;
        world.StepSeconds(2.0f);  // the text fades and goes back to its pool
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, FlyingTextPixels,
                         ::testing::Values(std::make_pair(1280, 720), std::make_pair(800, 600)));

}  // namespace
}  // namespace cs::test
