/*
 * Steps a world frame by frame while one camera's depthTextureMode and rect change, and checks
 * that its depth-normals texture appears, is kept, follows the new size and goes away again. Each
 * change is followed by a Step, so the checks see what a rendered frame leaves behind.
 */
#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

TEST(DepthNormals, ACameraGetsItsTextureOnlyWhileItAsksAndAtItsOwnSize) {
    TestWorld world;
    world.engine().GetModule<RenderModule>();
    Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    world.Step();
    EXPECT_EQ(cam->depthNormalsTexture(), nullptr);

    cam->depthTextureMode |= DepthTextureDepthNormals;
    world.Step();
    std::shared_ptr<RenderTexture> first = cam->depthNormalsTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), Screen::width);
    EXPECT_EQ(first->height(), Screen::height);
    EXPECT_EQ(first->filterMode, FilterMode::Point);
    world.Step();
    EXPECT_EQ(cam->depthNormalsTexture(), first);  // kept from frame to frame

    // Half the viewport each way halves the texture's width; the integer division below rounds an
    // odd screen width down.
    cam->rect = Rect(0, 0, 0.5f, 0.5f);
    world.Step();
    EXPECT_EQ(cam->depthNormalsTexture()->width(), Screen::width / 2);

    // A plain assignment replaces the whole mask, so the bit added with |= above is gone.
    cam->depthTextureMode = DepthTextureDepth;
    world.Step();
    EXPECT_EQ(cam->depthNormalsTexture(), nullptr);
}

}  // namespace
}  // namespace cs::test
