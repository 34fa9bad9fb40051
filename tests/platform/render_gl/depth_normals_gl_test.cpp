// The depth-normals texture drawn for a camera that asks for one, read back from the GL backend.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

TEST(GlDepthNormals, HoldsViewSpaceNormalsAndLinearDepthOfTheOpaqueScene) {
    TestWorld world;
    WindowOptions o;
    o.width = 160;
    o.height = 160;
    o.vsync = false;
    std::string error;
    auto gl = GlRenderer::Create(o, error);
    if (!gl && !std::getenv("DISPLAY")) GTEST_SKIP() << "no display: " << error;
    ASSERT_NE(gl, nullptr) << error;
    world.engine().AddModule(std::make_unique<RenderModule>(std::move(gl)));

    GameObject* camObj = GameObject::Create("Cam");
    camObj->transform()->SetPosition({0, 0, -10});
    Camera* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 20;
    cam->farClipPlane = 100;
    cam->depthTextureMode = DepthTextureDepthNormals;
    // A cube turned an eighth of a turn: two faces toward the camera, the left one facing left
    // (view x < 0), the right one right; its front edge 8.59 away.
    GameObject* cube = GameObject::Create("Cube");
    cube->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    cube->transform()->SetLocalScale({2, 2, 2});
    cube->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube));
    cube->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Unlit/Color")));
    // A transparent quad in front draws nothing into the texture.
    GameObject* glass = GameObject::Create("Glass");
    glass->transform()->SetPosition({0, 0, -5});
    glass->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Quad));
    glass->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Unlit/Transparent")));
    world.Step();

    RenderTexture* dn = cam->depthNormalsTexture().get();
    ASSERT_NE(dn, nullptr);
    std::vector<uint8_t> px;
    ASSERT_TRUE(RenderBackend::current->ReadPixels(dn, 0, 0, dn->width(), dn->height(), px));
    auto at = [&](const Vector3& world) {
        Vector3 s = cam->WorldToScreenPoint(world);
        const uint8_t* p = &px[(static_cast<size_t>(s.y) * static_cast<size_t>(dn->width()) + static_cast<size_t>(s.x)) * 4];
        return Color32{p[0], p[1], p[2], p[3]};
    };
    auto depth = [](Color32 c) { return (c.b + c.a / 255.0f) / 255.0f; };

    const float s = 0.7071f;  // the faces' normals are (-+0.71, 0, -0.71); sample each face halfway out
    Color32 left = at({-0.5f, 0, -1.414f + 0.5f}), right = at({0.5f, 0, -1.414f + 0.5f});
    EXPECT_NEAR(left.r, 255 * (0.5f - 0.5f * s), 3);
    EXPECT_NEAR(left.g, 128, 3);
    EXPECT_NEAR(right.r, 255 * (0.5f + 0.5f * s), 3);
    EXPECT_NEAR(depth(left), (10 - 0.914f) / 100, 0.002f);

    Color32 sky = at({2.5f, 1.6f, 0});
    EXPECT_EQ(sky.b, 255);
    EXPECT_EQ(sky.a, 0);
    EXPECT_NEAR(depth(sky), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace cs::test
