// The floor reflection drawn by the OpenGL backend (under Xvfb; skips where no display opens).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "presentation/CourtReflection.h"
#include "support/GameWorld.h"
#include "support/GlWindow.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

TEST(GlReflection, TheFloorShowsTheObjectsAboveItMirroredBelowTheirFootAndNothingFromUnderIt) {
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
    world.In([] { QualitySettings::SetQualityLevel(3); });
    ASSERT_TRUE(world.Load("Reflection"));
    world.Step(2);
    std::vector<uint8_t> px;
    ASSERT_TRUE(RenderBackend::current->ReadPixels(nullptr, 0, 0, 640, 360, px));
    Camera* cam = world.Find("Main Camera")->GetComponent<Camera>();
    auto at = [&](const Vector3& p) {
        Vector3 s = cam->WorldToScreenPoint(p);
        const uint8_t* c = &px[(static_cast<size_t>(s.y) * 640 + static_cast<size_t>(s.x)) * 4];
        return Color{c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1};
    };
    // The mirror plane is 0.07 above the floor's centre, i.e. at y = 0.02.
    const Vector3 redImage(0, -0.96f, 0), blueImage(0, -2.96f, 0);
    const Vector3 foot(0, 0, -1.2f);  // the floor line just in front of the red ball
    EXPECT_LT(cam->WorldToScreenPoint(redImage).y, cam->WorldToScreenPoint(foot).y);
    EXPECT_LT(cam->WorldToScreenPoint(blueImage).y, cam->WorldToScreenPoint(redImage).y);  // upside down

    Color plain = at({6, 0, -3});
    Color red = at(redImage), blue = at(blueImage);
    // The floor takes the colour of what it mirrors: more red than blue over the red ball's image,
    // more blue than red over the blue one (relative to the plain floor's own balance).
    float plainBalance = plain.r / plain.b;
    EXPECT_GT(red.r / red.b, plainBalance * 1.2f);
    EXPECT_LT(blue.r / blue.b, plainBalance / 1.2f);
    EXPECT_LT(red.g, plain.g * 0.85f);

    // The green box under the floor is cut away by the oblique near plane: no green where its mirror
    // image would fall.
    Color under = at({4, 1.04f, 4});
    EXPECT_NEAR(under.g / under.r, plain.g / plain.r, 0.05f);
}

// The mirrored pass draws only what the floor can show: in an arcade game on the shipped court the
// mirror it draws is, wherever the floor lies on the picture, the mirror the whole mirrored view draws.
TEST(GlReflection, InPlayTheMirrorCulledToTheFloorIsTheWholeMirrorWhereTheFloorShowsIt) {
    GameWorld world(GameType::Arcade, 3, [] {
        CloudPrefs::SetInt("FinishedTutorial", 1);
        QualitySettings::SetQualityLevel(3);
    });
    ASSERT_TRUE(world.ok());
    std::string error;
    if (!OpenGlWindow(world, 320, 180, error) && !std::getenv("DISPLAY")) GTEST_SKIP() << "no display: " << error;
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_TRUE(world.RunUntilActive());
    world.playing = true;
    CourtReflection* floor = world.Find("Court/Surface")->GetComponent<CourtReflection>();
    ASSERT_TRUE(floor->enabled());

    auto read = [&](RenderTexture* rt) {
        return world.In([&] {
            std::vector<uint8_t> px;
            EXPECT_TRUE(RenderBackend::current->ReadPixels(rt, 0, 0, rt->width(), rt->height(), px));
            return px;
        });
    };
    int frames = 0, mirrored = 0;
    for (int sample = 0; sample < 6; ++sample) {
        world.Run(1.25f);
        RenderTexture* mirror = floor->m_ReflectionTexture.get();
        Camera* camera = floor->reflectionCamera.get();
        ASSERT_TRUE(mirror && camera);
        const std::vector<uint8_t> culled = read(mirror);
        // The same pass again over the whole mirrored view: the camera keeps the pass's view and
        // projection, and the floor's reflection stays out of it as during the pass.
        world.In([&] {
            camera->ResetCullingMatrix();
            CourtReflection::s_InsideRendering = true;
            GL::invertCulling = true;
            camera->Render();
            GL::invertCulling = false;
            CourtReflection::s_InsideRendering = false;
        });
        const std::vector<uint8_t> whole = read(mirror);
        // The texels under the floor's picture: its box's corners on the main camera's picture.
        const Bounds box = floor->GetComponent<Renderer>()->bounds();
        float x0 = 1, y0 = 1, x1 = 0, y1 = 0;
        for (int i = 0; i < 8; ++i) {
            const Vector3 corner((i & 1) ? box.max().x : box.min().x, (i & 2) ? box.max().y : box.min().y,
                                 (i & 4) ? box.max().z : box.min().z);
            const Vector3 v = world.In([&] { return Camera::main()->WorldToViewportPoint(corner); });
            ASSERT_GT(v.z, 0.0f) << "the floor lies in front of the camera in play";
            x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        }
        const int size = mirror->width(), tx0 = std::max(0, static_cast<int>(x0 * size)),
                  ty0 = std::max(0, static_cast<int>(y0 * size)), tx1 = std::min(size, static_cast<int>(x1 * size) + 1),
                  ty1 = std::min(size, static_cast<int>(y1 * size) + 1);
        int worst = 0, shown = 0;
        for (int y = ty0; y < ty1; ++y)
            for (int x = tx0; x < tx1; ++x)
                for (int c = 0; c < 3; ++c) {
                    const size_t i = (static_cast<size_t>(y) * size + x) * 4 + c;
                    worst = std::max(worst, std::abs(culled[i] - whole[i]));
                    shown += c == 0 && culled[i] < 200;  // the mirror is drawn over white
                }
        EXPECT_LE(worst, 2) << "sample " << sample << ": the floor shows something the culled pass left out";
        ++frames;
        mirrored += shown > 100;
    }
    EXPECT_EQ(frames, 6);
    EXPECT_GE(mirrored, 4) << "the floor mirrors the players most of the time";
}

}  // namespace
}  // namespace cs::test
