// Draw order of see-through quads under an orthographic camera (pixels under Xvfb).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Texture.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

// Draws a large half-transparent plate and a small opaque button into an off-screen texture, then
// reads two pixels back to tell which quad was blended last. Each quad gets its own material, so
// their colours stay independent. The world has to step once before the texture is read.
GameObject* SeeThroughQuad(TestWorld& world, const char* name, Vector3 at, float size, Color color) {
    auto mat = std::make_shared<Material>(Shader::Find("Unlit/Transparent"));
    mat->SetColor(color);
    GameObject* quad = world.engine().CreateObject(name);
    quad->transform()->SetPosition(at);
    quad->transform()->SetLocalScale(Vector3(size, size, 1));
    quad->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Quad));
    quad->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    return quad;
}

TEST(TransparentOrderGl, AButtonOffToTheSideOfAPlateStillDrawsOverIt) {
    TestWorld world;
    WindowOptions o;
    o.width = 64;
    o.height = 64;
    o.vsync = false;
    std::string error;
    auto gl = GlRenderer::Create(o, error);
    // Only a machine without DISPLAY may skip; where it is set, failing to create the renderer
    // fails the test.
    if (!gl && !std::getenv("DISPLAY")) GTEST_SKIP() << "no display: " << error;
    ASSERT_NE(gl, nullptr) << error;
    world.engine().AddModule(std::make_unique<RenderModule>(std::move(gl)));

    GameObject* camObj = world.engine().CreateObject("Cam");
    camObj->transform()->SetPosition({0, 0, -2});
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 4;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::white();
    cam->targetTexture = std::make_shared<RenderTexture>(64, 64, 16);
    // The plate's centre is nearer the eye than the button's, but the button lies in front of it.
    SeeThroughQuad(world, "Plate", {0, 0, 0}, 8, Color(0, 0, 0, 0.5f));
    // Along the view the button is at depth 1 and the plate at 2, but in straight-line distance
    // they are about 3.16 and 2, so sorting by distance would draw the plate last.
    SeeThroughQuad(world, "Button", {3, 0, -1}, 1, Color(1, 0, 0, 1));

    world.Step();
    Texture2D img(64, 64);
    RenderTexture::active = cam->targetTexture.get();
    img.ReadPixels(Rect(0, 0, 64, 64), 0, 0);
    RenderTexture::active = nullptr;
    // Eight units span 64 pixels, so x = 3 lands on column 32 + 3 * 8 = 56; column 16 is x = -2,
    // where only the plate is.
    Color32 button = img.GetPixel32(56, 32);
    Color32 plate = img.GetPixel32(16, 32);
    // A plate blended on top would halve the red to about 128.
    EXPECT_GT(button.r, 245) << "not dimmed by the plate";
    EXPECT_LT(button.g, 10);
    EXPECT_NEAR(plate.r, 128, 8);
}

}  // namespace
}  // namespace cs::test
