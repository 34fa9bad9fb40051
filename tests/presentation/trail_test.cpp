#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "presentation/TimedTrailRenderer.h"
#include "presentation/Trail.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

class Trails : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -cameraDistance});
        cam->AddComponent<Camera>();
        camera = cam;
        GameObject* holder = GameObject::Create("Ball Trails");
        DontDestroyOnLoad(holder);
        ball = GameObject::Create("Ball");
        trail = ball->AddComponent<TimedTrailRenderer>();
    }
    void TearDown() override { Time::timeScale = 1.0f; }
    Mesh* BandMesh() { return trail->o->GetComponent<MeshFilter>()->mesh(); }
    /// Moves the ball by step along x and runs one frame, n times.
    void Roll(int n, Vector3 step = {0.5f, 0, 0}) {
        for (int i = 0; i < n; ++i) {
            ball->transform()->SetPosition(ball->transform()->position() + step);
            world.Step();
        }
    }

    float cameraDistance = 10.0f;
    TestWorld world;
    Ref<GameObject> camera;
    GameObject* ball = nullptr;
    TimedTrailRenderer* trail = nullptr;
};

TEST_F(Trails, TheBandHangsUnderTheTrailHolderAndFacesTheCameraWithWidthsByAge) {
    ASSERT_TRUE(trail->o);
    EXPECT_EQ(trail->o->transform()->parent(), GameObject::Find("Ball Trails")->transform());
    EXPECT_EQ(trail->o->transform()->position(), Vector3::zero());
    trail->sizes = {2.0f, 0.0f};
    trail->emit = true;
    Roll(4);
    const Mesh* mesh = BandMesh();
    const size_t n = trail->points.size();
    ASSERT_GE(n, 3u);
    ASSERT_EQ(mesh->vertices().size(), 2 * n);
    EXPECT_EQ(mesh->GetTriangles(0).size(), 6 * n - 6);
    // A band along x seen along z opens along y; the newest point is widest.
    const Vector3 top = mesh->vertices()[2 * n - 2], bottom = mesh->vertices()[2 * n - 1];
    EXPECT_NEAR(top.x, bottom.x, 1e-4f);
    EXPECT_NEAR(std::fabs(top.y - bottom.y), 2.0f, 0.05f);
    EXPECT_LT(std::fabs(mesh->vertices()[0].y - mesh->vertices()[1].y), 2.0f);
    EXPECT_TRUE(trail->mainRenderer->isVisible());  // drawn through the camera's pass
}

TEST_F(Trails, StoppingEmissionBreaksTheBandSoTheNextOneIsNotJoined) {
    trail->emit = true;
    Roll(4);
    trail->emit = false;
    Roll(1);
    const size_t breakAt = trail->points.size() - 1;
    ASSERT_TRUE(trail->points[breakAt].lineBreak);
    trail->emit = true;
    Roll(4, {0, 0.5f, 0});  // turning upward: the bend adds points after the break
    ASSERT_GE(trail->points.size(), breakAt + 3);
    const Mesh* mesh = BandMesh();
    const auto& tris = mesh->GetTriangles(0);
    const size_t i = breakAt + 1;  // the segment from the break point to the first new one
    for (size_t k = 6 * i - 6; k < 6 * i; ++k) EXPECT_EQ(tris[k], 0) << k;
    // u lags a segment behind its point: the point after the first new one shows no length added
    // across the break.
    EXPECT_EQ(mesh->uv()[2 * (i + 1)].x, mesh->uv()[2 * i].x);
    EXPECT_NE(tris[6 * (i + 1) - 1], 0);                       // the new band is joined again
}

TEST_F(Trails, TextureUGrowsBySegmentLengthOrItsSquareStartingAfterTheSecondPoint) {
    struct Case {
        bool higherQuality;
        float expected;  // u of the third point with segments of 2 units and scale 0.01
    };
    for (const Case& c : {Case{true, 0.02f}, Case{false, 0.04f}}) {
        trail->higherQualityUVs = c.higherQuality;
        trail->maxAngle = -1.0f;  // every move past the minimum adds a point
        trail->Clear();
        trail->emit = true;
        Roll(3, {2, 0, 0});
        const auto& uv = BandMesh()->uv();
        ASSERT_GE(uv.size(), 6u);
        EXPECT_FLOAT_EQ(uv[0].x, 0.0f);
        EXPECT_FLOAT_EQ(uv[2].x, 0.0f);
        EXPECT_NEAR(uv[4].x, c.expected, 1e-5f);
        EXPECT_EQ(uv[5].y, 1.0f);
    }
}

TEST_F(Trails, PointsAgeByScaledFrameTimeTimesTheTimeScaleInRebuildFrames) {
    trail->emit = true;
    Roll(2);
    Time::timeScale = 0.2f;
    const float before = trail->points.front().time;
    Roll(30);
    EXPECT_NEAR(trail->points.front().time - before, 30 * (1.0f / 60) * 0.2f * 0.2f, 1e-4f);
}

TEST_F(Trails, TwoSecondsAfterEmissionTheStepIdlesAndClearEmptiesTheBand) {
    trail->lifeTime = 0.2f;
    trail->emit = true;
    Roll(5);
    trail->emit = false;
    Roll(150);  // every point expired: the last shape stays
    const uint64_t version = BandMesh()->version();
    EXPECT_FALSE(BandMesh()->vertices().empty());
    Roll(10);
    EXPECT_EQ(BandMesh()->version(), version);
    trail->Clear();
    EXPECT_TRUE(BandMesh()->vertices().empty());
    EXPECT_TRUE(trail->points.empty());
    EXPECT_EQ(trail->lastEmitTime, 10.0f);
}

TEST_F(Trails, ANearCameraRebuildsOnlyWhenTheEndsMoveOnScreenOrTimeRunsOut) {
    camera->transform()->SetPosition({0, 0, -4});
    trail->emit = true;
    Roll(3);
    trail->maxVertexDistance = 100.0f;
    ball->transform()->SetPosition(ball->transform()->position());
    world.Step(8);  // past maxRebuildTime at least once
    const uint64_t settled = BandMesh()->version();
    world.Step();
    EXPECT_EQ(BandMesh()->version(), settled);  // standing still, within 0.1 s of the last rebuild
    world.Step(7);
    EXPECT_NE(BandMesh()->version(), settled);
}

TEST_F(Trails, RemovingTheComponentTakesTheTrailObjectWithIt) {
    Ref<GameObject> band = trail->o;
    Destroy(trail);
    world.Step();
    EXPECT_FALSE(band);
}

class Ribbon : public ::testing::Test {
protected:
    void SetUp() override {
        tint = std::make_shared<Material>(Shader::Find("Particles/Additive"));
        tint->SetColor("_TintColor", {1, 1, 1, 0.5f});
        emitter = GameObject::Create("Emitter");
        ribbon = emitter->AddComponent<Trail>();
        ribbon->material = tint;
    }
    void TearDown() override { Time::timeScale = 1.0f; }
    std::shared_ptr<Material> tint;
    TestWorld world;
    GameObject* emitter = nullptr;
    Trail* ribbon = nullptr;
};

TEST_F(Ribbon, TheFirstFrameOfTwoSameAgePointsHasFiniteTextureCoordinates) {
    world.Step();
    ASSERT_EQ(ribbon->pointCnt, 2);
    const Mesh* mesh = ribbon->trailObj->GetComponent<MeshFilter>()->mesh();
    ASSERT_EQ(mesh->uv().size(), 4u);
    for (const Vector2& uv : mesh->uv()) EXPECT_TRUE(std::isfinite(uv.x)) << uv.x;
    for (const Vector3& v : mesh->vertices()) EXPECT_TRUE(std::isfinite(v.y));
}

TEST_F(Ribbon, BandFollowsTheRotationAndFadesOutByTintAfterEmissionThenGoes) {
    emitter->transform()->SetRotation(Quaternion::Euler(0, 0, 90));  // the band's width along world -x
    for (int i = 0; i < 10; ++i) {
        emitter->transform()->SetPosition({0, 0.5f * static_cast<float>(i), 0});
        world.Step();
    }
    const Mesh* mesh = ribbon->trailObj->GetComponent<MeshFilter>()->mesh();
    EXPECT_NEAR(std::fabs(mesh->vertices()[0].x - mesh->vertices()[1].x), 1.0f, 1e-4f);
    EXPECT_NEAR(mesh->vertices()[0].y, mesh->vertices()[1].y, 1e-4f);
    EXPECT_NE(ribbon->trailObj->GetComponent<MeshRenderer>()->sharedMaterial(), tint);  // its own copy

    Ref<GameObject> band = ribbon->trailObj;
    Ref<Trail> self = ribbon;
    ribbon->emit = false;
    Time::timeScale = 0.001f;  // real time: pause does not hold the fade
    world.Step(14);            // 0.23 s of a 0.25 s fade
    EXPECT_TRUE(band);
    world.Step(3);
    EXPECT_FALSE(band);
    EXPECT_FALSE(self);
    EXPECT_EQ(tint->GetColor("_TintColor").a, 0.5f);
}

TEST_F(Ribbon, ManyPointsLoosenTheSamplingThresholdsOnce) {
    world.Step();
    ribbon->emit = false;
    for (int i = 0; i < 31; ++i) ribbon->points[static_cast<size_t>(i)] = Trail::Point{0.0f, 0.0f, {0, float(i), 0}, {}};
    ribbon->pointCnt = 31;
    world.Step();
    EXPECT_NEAR(ribbon->maxAngle, 2.1f, 1e-5f);
    EXPECT_NEAR(ribbon->maxVertexDistance, 1.05f, 1e-5f);
    EXPECT_EQ(ribbon->optimizeCount, 31);
}

}  // namespace
}  // namespace cs::test
