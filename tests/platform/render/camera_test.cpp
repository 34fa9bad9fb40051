/*
 * Checks that a camera's matrices, screen mappings and pixel rectangle agree with one another and
 * with its pose, its fields and the screen. Tests make cameras through the fixture, then map
 * points between world and screen or compare matrices. The screen size is global and one test
 * changes it, so SetUp sets 1280 by 720 afresh each time. Fields and parents are also changed
 * between queries, so a matrix kept from an earlier query must not be returned once its inputs
 * differ.
 */
#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

// The tolerance applies to each axis separately, not to the distance between the points.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class CameraMaths : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(1280, 720); }
    Camera* MakeCamera(Vector3 pos, Vector3 euler) {
        GameObject* go = world.engine().CreateObject("Cam");
        go->transform()->SetPosition(pos);
        go->transform()->SetRotation(Quaternion::Euler(euler));
        return go->AddComponent<Camera>();
    }
    TestWorld world;
};

struct Pose {
    Vector3 position;
    Vector3 euler;
    bool ortho;
};
// Several poses combine two or three angles, so rotations applied in the wrong order would show.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, false},
    {{3, 5, -10}, {20, -35, 0}, false},
    {{-2, 1, 4}, {-10, 170, 15}, false},
    {{0, 8, -38}, {15, 0, 0}, true},
    {{1, 2, 3}, {0, 90, 30}, true},
};

TEST_F(CameraMaths, WorldToScreenAndBackRoundTrips) {
    // Given in camera space, where positive z lies ahead of the camera.
    const Vector3 points[] = {{0, 0, 5}, {1, -0.5f, 12}, {-3, 2, 40}};
    for (const Pose& p : kPoses) {
        Camera* c = MakeCamera(p.position, p.euler);
        c->orthographic = p.ortho;
        for (Vector3 local : points) {
            // A point in front of the camera, placed through its pose.
            Vector3 world = c->cameraToWorldMatrix().MultiplyPoint3x4(local);
            Vector3 screen = c->WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, local.z, 1e-3f) << "z is the distance along the view direction";
            ExpectNear(c->ScreenToWorldPoint(screen), world, 2e-3f);
            Ray ray = c->ScreenPointToRay(screen);
            // Length of the point's offset along the ray, which assumes a unit direction. GetPoint
            // then gives the ray's nearest point, and that equals the original only if the ray
            // passes through it.
            float along = Vector3::Dot(world - ray.origin, ray.direction);
            ExpectNear(ray.GetPoint(along), world, 2e-3f);
        }
    }
}

TEST_F(CameraMaths, ScreenCentreLooksAlongForwardAndEdgesMatchTheFieldOfView) {
    Camera* c = MakeCamera({0, 1, 0}, {0, 30, 0});
    Vector3 forward = c->transform()->forward();
    Ray centre = c->ScreenPointToRay({640, 360, 0});
    ExpectNear(centre.direction, forward);
    // Rays start on the near plane. Only at the centre is that distance equal to nearClipPlane;
    // towards the edges it is longer.
    EXPECT_NEAR(Vector3::Distance(centre.origin, Vector3{0, 1, 0}), c->nearClipPlane, 1e-3f);
    Ray top = c->ScreenPointToRay({640, 720, 0});
    // The top edge is half the vertical field of view from the centre: 60 / 2 = 30 degrees.
    EXPECT_NEAR(Vector3::Angle(top.direction, forward), 30.0f, 0.05f);
    EXPECT_GT(top.direction.y, 0.0f) << "pixel rows count from the bottom";
    Vector3 right = c->WorldToScreenPoint(Vector3{0, 1, 0} + c->transform()->right() + forward * 5);
    EXPECT_GT(right.x, 640.0f);
}

TEST_F(CameraMaths, OrthographicSizeIsHalfTheViewHeight) {
    Camera* c = MakeCamera({0, 0, -10}, {0, 0, 0});
    c->orthographic = true;
    c->orthographicSize = 2;
    // The camera stands at z = -10, so a depth of 10 lands on z = 0. The top row is
    // orthographicSize above the centre, at y = 2.
    ExpectNear(c->ScreenToWorldPoint({640, 720, 10}), {0, 2, 0});
    // Half the width is half the height times the aspect: 2 * 1280 / 720, about 3.56.
    ExpectNear(c->ScreenToWorldPoint({1280, 360, 10}), {2 * 1280.0f / 720.0f, 0, 0});
}

TEST_F(CameraMaths, ViewportRectAndTargetTextureSetThePixelRect) {
    Camera* c = MakeCamera({}, {});
    c->rect = Rect(0.5f, 0, 0.5f, 1);
    // The rect holds fractions of the target: 0.5 * 1280 gives both the left edge and the width of
    // 640.
    EXPECT_EQ(c->pixelRect(), Rect(640, 0, 640, 720));
    EXPECT_NEAR(c->aspect(), 640.0f / 720.0f, 1e-5f);
    Vector3 s = c->WorldToScreenPoint({0, 0, 5});
    // A point straight ahead falls in the middle of the camera's own rectangle, 640 + 640 / 2 =
    // 960, not in the middle of the screen.
    EXPECT_NEAR(s.x, 960, 1e-2f);
    c->targetTexture = std::make_shared<RenderTexture>(256, 256);
    c->rect = Rect(0, 0, 1, 1);
    // The texture's size now replaces the screen's as the base for the fractions.
    EXPECT_EQ(c->pixelRect(), Rect(0, 0, 256, 256));
    c->SetAspect(2);
    EXPECT_EQ(c->aspect(), 2.0f);
    c->ResetAspect();
    // Back to the aspect derived from the 256 by 256 target.
    EXPECT_EQ(c->aspect(), 1.0f);
}

TEST_F(CameraMaths, MatrixOverridesReplaceTheDerivedOnesUntilReset) {
    Camera* c = MakeCamera({0, 0, -5}, {});
    // Multiplying on the left flips y after the view transform, so the picture is mirrored about
    // the camera's own horizontal plane.
    Matrix4x4 mirror = Matrix4x4::Scale({1, -1, 1}) * c->worldToCameraMatrix();
    c->SetWorldToCameraMatrix(mirror);
    EXPECT_LT(c->WorldToScreenPoint({0, 1, 0}).y, 360.0f) << "mirrored view flips up and down";
    c->ResetWorldToCameraMatrix();
    EXPECT_GT(c->WorldToScreenPoint({0, 1, 0}).y, 360.0f);
    Matrix4x4 p = Matrix4x4::Ortho(-1, 1, -1, 1, 0.1f, 10);
    c->SetProjectionMatrix(p);
    EXPECT_EQ(c->projectionMatrix(), p);
    c->ResetProjectionMatrix();
    // Derived again from the camera's default field of view and clip planes and the current
    // screen.
    EXPECT_EQ(c->projectionMatrix(), Matrix4x4::Perspective(60, 1280.0f / 720.0f, 0.3f, 1000));
}

TEST_F(CameraMaths, KeptMatricesFollowTheParentsMovesTheFieldOfViewAndTheScreen) {
    GameObject* rig = world.engine().CreateObject("Rig");
    Camera* c = MakeCamera({0, 0, 0}, {0, 0, 0});
    c->transform()->SetParent(rig->transform());
    const Vector3 aside{2, 1, 10};
    const Vector3 first = c->WorldToScreenPoint(aside);
    rig->transform()->SetPosition({1, 0, 0});  // only the parent moves
    ExpectNear(c->cameraToWorldMatrix().MultiplyPoint3x4(Vector3::zero()), {1, 0, 0});
    const Vector3 moved = c->WorldToScreenPoint(aside);
    // The point is now 1 to the right of the camera instead of 2, at depth 10, so x falls from
    // about 765 to about 702.
    EXPECT_LT(moved.x, first.x - 10);
    c->fieldOfView = 30;
    const Vector3 narrow = c->WorldToScreenPoint(aside);
    // Halving the angle magnifies the offset from the centre: x goes from about 702 to about 774.
    EXPECT_GT(narrow.x, moved.x + 10);
    Screen::SetSize(720, 720);
    // Equal width and height give an aspect of 1, so both axes are scaled alike.
    EXPECT_NEAR(c->projectionMatrix()(0, 0), c->projectionMatrix()(1, 1), 1e-4f) << "a square screen";
    ExpectNear(c->ScreenToWorldPoint(c->WorldToScreenPoint(aside)), aside, 1e-2f);
}

TEST_F(CameraMaths, MainCameraIsTheEnabledOneTaggedMainCamera) {
    Camera* other = MakeCamera({}, {});
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* tagged = MakeCamera({}, {});
    tagged->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    // The other camera is still enabled, but an untagged one is not used as a fallback.
    EXPECT_EQ(Camera::main(), nullptr);
    tagged->SetEnabled(true);
    EXPECT_EQ(Camera::main(), tagged);
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    (void)other;
}

}  // namespace
}  // namespace cs::test
