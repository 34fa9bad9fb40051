#include <gtest/gtest.h>

#include "foundation/Mathfx.h"
#include "foundation/Vector3x.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "presentation/BlackBars.h"
#include "presentation/FullscreenQuad.h"
#include "presentation/Vignette.h"
#include "support/GameWorld.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

class Overlays : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Load("Overlays"));
        world.Step();
    }
    void TearDown() override { Screen::SetSize(1280, 720); }
    Renderer* Quad() { return world.Find("Vignette Camera/Vignette")->GetComponent<Renderer>(); }
    Camera* OverlayCamera() { return world.Find("Vignette Camera")->GetComponent<Camera>(); }
    float Opacity() { return Quad()->material()->color().a; }
    TestWorld world;
};

TEST_F(Overlays, TitleShowThenFadeStartsTransparentAndEasesToTargetInGameTime) {
    Vignette* v = Vignette::i();
    ASSERT_NE(v, nullptr);
    EXPECT_NEAR(v->transform()->localScale().x, 1280.0f / 720.0f, 1e-4f);  // the quad spans the overlay view
    v->Hide();
    EXPECT_FALSE(Quad()->enabled());
    EXPECT_FALSE(OverlayCamera()->enabled());

    v->Show(0);
    EXPECT_TRUE(Quad()->enabled());
    EXPECT_TRUE(OverlayCamera()->enabled());
    EXPECT_EQ(Opacity(), 1.0f);  // Show resets the content's half alpha to opaque white
    EXPECT_EQ(Quad()->material()->mainTexture(), v->textures[0]);

    Time::timeScale = 0.5f;  // game time: a slow motion stretches the fade
    v->Fade(0, 0.6f, 0.6f);
    EXPECT_EQ(Opacity(), 0.0f);
    // The call's step used the last frame's 1/60 s; each later frame adds 1/120 s of game time.
    world.Step(35);
    EXPECT_NEAR(Opacity(), Mathfx::Hermite(0, 0.6f, 0.5f), 1e-3f);
    v->Hide();  // hides the quad; the fade runs on to its end and leaves it hidden
    world.Step(40);
    EXPECT_EQ(Opacity(), 0.6f);
    EXPECT_FALSE(Quad()->enabled());

    v->Fade(0.6f, 0.2f, 0);
    EXPECT_EQ(Opacity(), 0.2f);
    EXPECT_TRUE(Quad()->enabled());  // a fade turns the renderer on (never the camera)
    EXPECT_FALSE(OverlayCamera()->enabled());
}

// On the court, the vignette's quad keeps spanning its camera's view as the window changes shape.
TEST(CourtVignette, TheQuadFollowsTheWindowsShape) {
    GameWorld w(GameType::Practice);
    ASSERT_TRUE(w.ok());
    Vignette* v = w.In([] { return Vignette::i(); });
    ASSERT_NE(v, nullptr);
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1280, 720}, std::pair{1000, 1000}}) {
        SCOPED_TRACE(width);
        // clang 14 captures no structured binding: the sizes by init-captures.
        w.In([width = width, height = height] { Screen::SetSize(width, height); });
        w.Step(2);
        w.In([&, width = width, height = height] {
            v->Show(0);
            EXPECT_NEAR(v->transform()->localScale().x, v->vignetteCamera->aspect(), 1e-4f);
            EXPECT_NEAR(v->vignetteCamera->aspect(), static_cast<float>(width) / static_cast<float>(height), 1e-3f);
        });
        w.Step();
        w.In([&] { EXPECT_NEAR(v->transform()->localScale().x, v->vignetteCamera->aspect(), 1e-4f); });
    }
    w.In([] { Screen::SetSize(1280, 720); });
}

// The court's letterbox: hidden at first, shown its bars cover the top and bottom edges of the
// interface view; hidden again they are off and out of the view.
TEST(CourtBlackBars, TheBarsShowAlongTheViewsEdgesAndSlideAway) {
    GameWorld w(GameType::Practice);
    ASSERT_TRUE(w.ok());
    w.In([&] {
        BlackBars* bars = BlackBars::i();
        ASSERT_NE(bars, nullptr);
        ASSERT_TRUE(bars->topBar && bars->bottomBar);
        Renderer* top = bars->topBar->GetComponent<Renderer>();
        Renderer* bottom = bars->bottomBar->GetComponent<Renderer>();
        EXPECT_FALSE(top->enabled() || bottom->enabled());
        const Camera* ui = GameObject::FindWithTag("UICamera")->GetComponent<Camera>();
        auto viewY = [&](Transform* bar, float edge) {
            return ui->WorldToViewportPoint(bar->position() + Vector3{0.0f, edge * 0.5f * bar->lossyScale().y, 0.0f}).y;
        };
        bars->ShowImmediately();
        EXPECT_TRUE(top->enabled() && bottom->enabled());
        EXPECT_NEAR(viewY(bars->topBar.get(), 1.0f), 1.0f, 0.01f);
        EXPECT_NEAR(viewY(bars->bottomBar.get(), -1.0f), 0.0f, 0.01f);
        EXPECT_GT(viewY(bars->topBar.get(), -1.0f), 0.9f) << "a thin bar";
        bars->Hide(0.3f);
    });
    w.Run(0.5f);
    w.In([&] {
        BlackBars* bars = BlackBars::i();
        const Camera* ui = GameObject::FindWithTag("UICamera")->GetComponent<Camera>();
        EXPECT_FALSE(bars->topBar->GetComponent<Renderer>()->enabled());
        const Transform* top = bars->topBar.get();
        EXPECT_GE(ui->WorldToViewportPoint(top->position() - Vector3{0.0f, 0.5f * top->lossyScale().y, 0.0f}).y, 0.999f);
    });
}

TEST_F(Overlays, VignetteWithoutItsPartsLogsAndDoesNothing) {
    Vignette* bare = GameObject::Create("Bare")->AddComponent<Vignette>();
    bare->Show(0);
    bare->SetOpacity(0.5f);
    bare->Hide();
    for (const char* line : {"rend is null1", "vignetteCamera is null1", "rend is null2", "vignetteCamera is null2",
                             "rend is null", "vignetteCamera is null"})
        EXPECT_EQ(world.log().Count(line), 1) << line;

    Vignette* v = world.Find("Vignette Camera/Vignette")->GetComponent<Vignette>();
    v->Show(5);  // an index past the list shows the overlay without changing its picture
    EXPECT_TRUE(Quad()->enabled());
    EXPECT_EQ(world.log().Count("Vignette: no texture 5"), 1);
}

TEST_F(Overlays, BlackBarsSlideInAndOutOverTheirLength) {
    BlackBars* bars = BlackBars::i();
    ASSERT_NE(bars, nullptr);
    Transform* top = world.Find("Bars/Top")->transform();
    Transform* bottom = world.Find("Bars/Bottom")->transform();
    EXPECT_EQ(bars->topBarOutPos, Vector3(0, 1.6f, 0));
    EXPECT_EQ(bars->bottomBarOutPos, Vector3(0, -1.6f, 0));

    bars->Hide(0.5f);
    world.Step(31);
    EXPECT_EQ(top->position(), bars->topBarOutPos);
    EXPECT_FALSE(top->gameObject()->GetComponent<Renderer>()->enabled());

    bars->Show(0.5f);
    EXPECT_TRUE(bottom->gameObject()->GetComponent<Renderer>()->enabled());
    world.Step(15);
    EXPECT_NEAR(top->position().y, Vector3x::Berp(bars->topBarOutPos, bars->topBarVisiblePos, 0.5f).y, 1e-4f);
    world.Step(16);
    EXPECT_EQ(top->position(), Vector3(0, 1, 0));
    EXPECT_EQ(bottom->position(), Vector3(0, -1, 0));

    top->SetPosition(bars->topBarOutPos);
    bars->ShowImmediately();
    EXPECT_EQ(top->position(), bars->topBarVisiblePos);
}

TEST_F(Overlays, FullscreenQuadKeepsItsShapeAtTheInterfaceCamerasWidth) {
    struct Case {
        int width, height;
        float quadHeight;
    };
    for (const Case c : {Case{1280, 720, 1280.0f / 720.0f / 1.775f}, Case{1024, 768, 0.7512f}}) {
        Screen::SetSize(c.width, c.height);
        ASSERT_TRUE(world.Load("Overlays"));
        const Vector3 scale = world.Find("Fullscreen Quad")->transform()->localScale();
        EXPECT_NEAR(scale.x, static_cast<float>(c.width) / static_cast<float>(c.height), 1e-4f);
        EXPECT_NEAR(scale.y, c.quadHeight, 1e-3f);
    }
}

}  // namespace
}  // namespace cs::test
