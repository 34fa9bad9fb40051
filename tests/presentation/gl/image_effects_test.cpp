// Pixel tests of the full-screen effects with the OpenGL backend (under Xvfb; they skip where no
// display opens). Each camera draws into a 128 x 128 texture read back after the frame.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "presentation/DesaturateEffect.h"
#include "presentation/OutlineEffect.h"
#include "presentation/VignetteEffect.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

constexpr int kSize = 128;

class GlImageEffects : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions o;
        o.width = 320;
        o.height = 180;
        o.vsync = false;
        std::string error;
        auto gl = GlRenderer::Create(o, error);
        if (!gl && !std::getenv("DISPLAY")) GTEST_SKIP() << "no display: " << error;
        ASSERT_NE(gl, nullptr) << error;
        world.engine().AddModule(std::make_unique<RenderModule>(std::move(gl)));
        GameObject* camObj = GameObject::Create("Cam");
        camObj->transform()->SetPosition({0, 0, -10});
        cam = camObj->AddComponent<Camera>();
        cam->fieldOfView = 30;
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::white();
        cam->targetTexture = std::make_shared<RenderTexture>(kSize, kSize, 24);
    }
    /// A solid red cube an eighth of a turn about y, two faces toward the camera.
    void AddCube() {
        GameObject* cube = GameObject::Create("Cube");
        cube->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
        cube->transform()->SetLocalScale({2, 2, 2});
        cube->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube));
        auto red = std::make_shared<Material>(Shader::Find("Unlit/Color"));
        red->SetColor(Color::red());
        cube->AddComponent<MeshRenderer>()->SetSharedMaterial(red);
    }
    /// One frame, read back.
    void Frame() {
        world.Step();
        ASSERT_TRUE(RenderBackend::current->ReadPixels(cam->targetTexture.get(), 0, 0, kSize, kSize, pixels));
    }
    Color32 At(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    /// Dark pixels along row y.
    int DarkInRow(int y) const {
        int n = 0;
        for (int x = 0; x < kSize; ++x) n += At(x, y).r < 60 ? 1 : 0;
        return n;
    }
    TestWorld world;
    Camera* cam = nullptr;
    std::vector<uint8_t> pixels;
};

TEST_F(GlImageEffects, DesaturateMixesTowardTheGreyOfEachPixel) {
    AddCube();
    DesaturateEffect* grey = cam->gameObject()->AddComponent<DesaturateEffect>();
    grey->saturationAmount = 0.0f;
    Frame();
    Color32 c = At(kSize / 2, kSize / 2);
    EXPECT_NEAR(c.r, 76, 2);  // red's luminance
    EXPECT_NEAR(c.g, 76, 2);
    EXPECT_NEAR(c.b, 76, 2);
    grey->saturationAmount = 0.9f;
    Frame();
    c = At(kSize / 2, kSize / 2);
    EXPECT_NEAR(c.r, 237, 2);
    EXPECT_NEAR(c.g, 8, 2);
}

TEST_F(GlImageEffects, VignetteDarkensTheCornersAndLeavesTheCentre) {
    cam->gameObject()->AddComponent<VignetteEffect>()->edgeDarkness = 0.9f;
    Frame();
    EXPECT_GT(At(kSize / 2, kSize / 2).r, 250);
    EXPECT_NEAR(At(0, 0).r, 255 * 0.1f, 6);
    EXPECT_NEAR(At(kSize - 1, kSize / 2).r, 255 * (1 - 0.9f * 0.5f), 6);  // half way out at the side
}

TEST_F(GlImageEffects, OutlineDrawsTheSilhouetteAndTheCreaseFromDepthAndNormals) {
    AddCube();
    OutlineEffect* outline = cam->gameObject()->AddComponent<OutlineEffect>();
    Frame();
    const int row = kSize / 2;
    // Inside each face and in the background the picture stays; the two silhouette edges and the
    // crease between the faces turn black. Both faces are the same red, so only the normals show
    // the crease: the edges come from the depth-normals texture, not from the colour picture.
    EXPECT_EQ(At(kSize / 2 - 8, row).r, 255);
    EXPECT_EQ(At(kSize / 2 - 8, row).g, 0);
    EXPECT_EQ(At(2, row).g, 255);
    EXPECT_LT(At(kSize / 2, row).r, 60);
    int thin = DarkInRow(row);
    EXPECT_GE(thin, 3);
    outline->mode = EdgeDetectMode::Thick;
    Frame();
    EXPECT_GT(DarkInRow(row), thin);
    outline->edgesOnly = 1.0f;
    outline->edgesOnlyBgColor = Color::white();
    Frame();
    EXPECT_EQ(At(kSize / 2 - 8, row).g, 255);  // the faces fade to white, the edges stay black
    EXPECT_LT(At(kSize / 2, row).g, 60);
}

}  // namespace
}  // namespace cs::test
