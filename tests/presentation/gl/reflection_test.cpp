// The floor reflection drawn by the OpenGL backend (under Xvfb; skips where no display opens).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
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

}  // namespace
}  // namespace cs::test
