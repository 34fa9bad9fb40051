/*
 * Loads named test scenes and checks that the values written in them arrive in the components,
 * that a bad mesh name fails the load with a usable message, and that primitive meshes are shared.
 * Meshes are compared by identity as well as by content, so two filters asking for the same shape
 * and segment count must get the very same object.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

TEST(RenderContent, SceneFieldsReachCamerasRenderersLightsAndText) {
    TestWorld world;
    ASSERT_TRUE(world.Load("RenderShowcase"));
    Camera* corner = world.Find("Corner Camera")->GetComponent<Camera>();
    EXPECT_TRUE(corner->orthographic);
    EXPECT_EQ(corner->orthographicSize, 1.0f);
    EXPECT_EQ(corner->depth, 1.0f);
    EXPECT_EQ(corner->rect, Rect(0.75f, 0.75f, 0.25f, 0.25f));
    // A single bit, 1 << 8, unlike a mask that lets everything through.
    EXPECT_EQ(corner->cullingMask, 256);
    EXPECT_EQ(corner->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(Camera::main(), world.Find("Main Camera")->GetComponent<Camera>());
    EXPECT_EQ(world.Find("Ball")->GetComponent<MeshFilter>()->sharedMesh(), Mesh::Primitive(PrimitiveType::Sphere));
    auto* ball = world.Find("Ball")->GetComponent<MeshRenderer>();
    ASSERT_NE(ball->sharedMaterial(), nullptr);
    EXPECT_EQ(ball->sharedMaterial()->color(), Color::red());
    EXPECT_EQ(world.Find("Sun")->GetComponent<Light>()->type, LightType::Directional);
    auto* label = world.Find("Label")->GetComponent<TextMesh>();
    EXPECT_EQ(label->text(), "HELLO");
    EXPECT_EQ(label->anchor(), TextAnchor::MiddleCenter);
    // Five letters with four vertices each make 20.
    EXPECT_EQ(label->mesh().vertexCount(), 20);
    // Visibility is read only after a frame has run.
    world.Step();
    EXPECT_TRUE(ball->isVisible());
    EXPECT_TRUE(world.Find("Secret")->GetComponent<MeshRenderer>()->isVisible()) << "seen by the corner camera";
}

TEST(RenderContent, UnknownMeshOrShaderNamesFailTheLoadWithThePath) {
    TestWorld world;
    std::string error = world.LoadError("BadMesh");
    // The path names the exact field by index: first object, first component, its mesh.
    EXPECT_NE(error.find("/objects/0/components/0/mesh"), std::string::npos) << error;
    EXPECT_NE(error.find("primitive mesh name"), std::string::npos) << error;
}

TEST(RenderContent, PrimitivesTakeTheSegmentCountTheirFilterAsksFor) {
    TestWorld world;
    ASSERT_TRUE(world.Load("PrimitiveSegments"));
    auto meshOf = [&](const char* name) { return world.Find(name)->GetComponent<MeshFilter>()->sharedMesh(); };
    const auto sphere = meshOf("Default");
    EXPECT_EQ(sphere, Mesh::Primitive(PrimitiveType::Sphere));
    // Two triangles for each cell of the grid: 12 * 8 * 2 = 192.
    EXPECT_EQ(sphere->triangles().size() / 3, 192u) << "12 segments around, 8 rings";
    const auto coarse = meshOf("Coarse");
    EXPECT_EQ(coarse->primitiveSegments(), 6);
    EXPECT_LT(coarse->triangles().size(), sphere->triangles().size());
    EXPECT_EQ(meshOf("Also Coarse"), coarse) << "one shared mesh per shape and count, whatever the field order";
    EXPECT_EQ(meshOf("Box"), Mesh::Primitive(PrimitiveType::Cube)) << "a box has no segments";
    // The scene asks for 500 segments; the count is cut to the maximum of 64 and logged, and the
    // load still succeeds.
    EXPECT_EQ(meshOf("Too Fine")->primitiveSegments(), Mesh::kMaxSegments);
    EXPECT_TRUE(world.log().Contains("segments 500 clamped to 64"));
    GameObject* copy = Instantiate(world.Find("Coarse"));
    // Cloning the object keeps the shared mesh instead of building another.
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh(), coarse);
}

}  // namespace
}  // namespace cs::test
