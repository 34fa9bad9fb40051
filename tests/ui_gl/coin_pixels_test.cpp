// The coin counter on a real GL picture (under Xvfb): a round coin, and a glint whose fade through
// black and grey only ever adds light to what is behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "support/GlWindow.h"
#include "support/HudWorld.h"
#include "ui/CoinUI.h"

namespace cs::test {
namespace {

int Luminance(Color32 c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

struct Box {
    int x0, y0, x1, y1;  ///< pixels from the lower left, as screen points and GetPixel32 count
};

/// The screen box of a quad of that world size around a world point, seen by the interface camera.
Box ScreenBox(const Vector3& centre, float size) {
    Camera* ui = GameObject::FindWithTag("UICamera")->GetComponent<Camera>();
    const Vector3 p = ui->WorldToScreenPoint(centre);
    const float half = 0.5f * size * static_cast<float>(ui->pixelHeight()) / (2.0f * ui->orthographicSize);
    return {static_cast<int>(p.x - half), static_cast<int>(p.y - half), static_cast<int>(p.x + half),
            static_cast<int>(p.y + half)};
}

TEST(CoinPixels, TheCoinIsRoundAndItsGlintOnlyEverAddsLight) {
    HudWorld world;
    ASSERT_TRUE(world.ok());
    std::string error;
    const bool opened = OpenGlWindow(world, 1280, 720, error);
    if (!opened && !std::getenv("DISPLAY")) GTEST_SKIP() << "no display: " << error;
    ASSERT_TRUE(opened) << error;
    CoinUI* coins = CoinUI::i();
    ASSERT_NE(coins, nullptr);
    coins->Show();
    world.Step();
    const auto path = [](const char* name) {
        return (std::filesystem::temp_directory_path() / (std::string("courtside-coin-") + name + ".png")).string();
    };

    // The coin: gold at its middle, the panel behind it at the quad's corners.
    auto img = TakePicture(world, path("icon"));
    ASSERT_NE(img, nullptr);
    const Transform* coin = coins->coinTransform.get();
    const Box c = ScreenBox(coin->position(), coin->lossyScale().x);
    const Color32 middle = img->GetPixel32((c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2);
    EXPECT_TRUE(middle.r > 200 && middle.g > 140 && middle.b < 120) << "gold at the coin's middle";
    for (const auto& [x, y] : {std::pair{c.x0 + 1, c.y0 + 1}, {c.x1 - 1, c.y0 + 1}, {c.x0 + 1, c.y1 - 1}, {c.x1 - 1, c.y1 - 1}})
        EXPECT_LT(img->GetPixel32(x, y).r, 120) << "a square coin: gold at its corner " << x << "," << y;

    // The glint, at the start of its fade (black), its middle (grey) and its end (black again), each
    // against the same frame without it: nothing behind it gets darker.
    Renderer* glow = coins->glowTransform->gameObject()->GetComponent<Renderer>();
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(coins->glowMat, nullptr);
    struct Moment {
        const char* name;
        std::function<bool(const Color&)> reached;
        bool shows;  ///< the glint must be seen
    };
    const Moment moments[] = {{"start", [](const Color& k) { return k.a >= 0.79f && k.r < 0.05f; }, false},
                              {"middle", [](const Color& k) { return k.r > 0.35f; }, true},
                              {"end", [](const Color& k) { return k.a > 0.88f && k.r < 0.05f; }, false}};
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        for (int frame = 0; frame < 60 * 20 && !m.reached(coins->glowMat->color()); ++frame) world.Step();
        ASSERT_TRUE(m.reached(coins->glowMat->color())) << "the glint's fade never got there";
        const Transform* g = coins->glowTransform.get();
        const Box b = ScreenBox(g->position(), g->lossyScale().x);
        auto with = TakePicture(world, path(m.name));
        glow->SetEnabled(false);
        auto without = TakePicture(world, path("behind"));
        glow->SetEnabled(true);
        ASSERT_TRUE(with && without);
        int darkest = 0, brightest = 0;
        for (int y = std::max(0, b.y0); y < std::min(with->height(), b.y1); ++y)
            for (int x = std::max(0, b.x0); x < std::min(with->width(), b.x1); ++x) {
                const int d = Luminance(with->GetPixel32(x, y)) - Luminance(without->GetPixel32(x, y));
                darkest = std::min(darkest, d);
                brightest = std::max(brightest, d);
            }
        EXPECT_GE(darkest, -4) << "the glint darkens what is behind it";
        if (m.shows) {
            EXPECT_GT(brightest, 40) << "the glint adds no light at the middle of its fade";
        }
    }
}

}  // namespace
}  // namespace cs::test
