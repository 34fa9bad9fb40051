/*
 * Checks that particles are emitted, capped, expired and cleared as set, and that particles and
 * lines turn into the expected meshes. Both need a camera in the world, placed at z = -10 and
 * looking along +z at the origin. Counts are read after whole numbers of steps, where sixty steps
 * make one second.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* cam = world.engine().CreateObject("Cam");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        GameObject* go = world.engine().CreateObject("Sparks");
        ps = go->AddComponent<ParticleSystem>();
        // Far longer than the steps of any test here, so particles vanish by Clear or by a shorter
        // lifetime set on purpose.
        ps->startLifetime = 100;
    }
    TestWorld world;
    ParticleSystem* ps = nullptr;
};

TEST_F(Particles, EmitAtTheRateWhilePlayingAndStopEndsEmission) {
    ps->emissionRate = 30;
    world.Step(60);
    EXPECT_TRUE(ps->isPlaying());
    // One second at 30 per second; the tolerance allows for a particle falling on either side of
    // the last step.
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    ps->Stop();
    world.Step(60);
    EXPECT_NEAR(ps->particleCount(), 30, 1) << "stopping keeps the live particles";
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(Particles, HalvedRateHalvesTheCountAndParticlesExpire) {
    ps->emissionRate = 20;
    ps->emissionRate *= 0.5f;
    world.Step(120);
    EXPECT_NEAR(ps->particleCount(), 20, 1);
    ps->Stop();
    // Set before Emit, so the three new particles get it; Clear removes the earlier ones, which
    // were emitted with a lifetime of 100.
    ps->startLifetime = 0.5f;
    ps->Clear();
    ps->Emit(3);
    world.Step(60);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, DrawnAsOneCameraFacingQuadPerParticle) {
    ps->Stop();
    ps->Emit(4);
    world.Step();
    const Mesh* m = ps->DrawMesh();
    // Four particles with four corners each make 16 vertices, and two triangles each make 24
    // indices.
    EXPECT_EQ(m->vertexCount(), 16);
    EXPECT_EQ(m->GetTriangles(0).size(), 24u);
    EXPECT_TRUE(ps->isVisible());
    ps->maxParticles = 6;
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 6) << "never more than maxParticles";
}

TEST_F(Particles, AnyRateOrCapacitySetByCodeStaysWithinTheCap) {
    ps->maxParticles = std::numeric_limits<int>::max();
    // Even one sixtieth of this rate, about 5e36, is far beyond an int, so the amount has to be
    // limited before it becomes a count.
    ps->emissionRate = 3.0e38f;
    world.Step(2);
    EXPECT_EQ(ps->particleCount(), ParticleSystem::kMaxParticles);
    ps->Clear();
    ps->emissionRate = -3.0e38f;
    world.Step();
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Emit(std::numeric_limits<int>::max());
    EXPECT_EQ(ps->particleCount(), ParticleSystem::kMaxParticles);
}

TEST(Lines, PointsMakeABandOfTwoVerticesEach) {
    TestWorld world;
    GameObject* cam = world.engine().CreateObject("Cam");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    auto* line = world.engine().CreateObject("Line")->AddComponent<LineRenderer>();
    line->SetVertexCount(3);
    line->SetPosition(0, {-1, 0, 0});
    line->SetPosition(1, {0, 1, 0});
    line->SetPosition(2, {1, 0, 0});
    line->SetWidth(0.2f, 0.2f);
    // Index 7 lies outside the three points and is ignored; the line does not grow.
    line->SetPosition(7, {9, 9, 9});
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(1), Vector3(0, 1, 0));
    line->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Particles/Alpha Blended")));
    world.Step();
    const Mesh* m = line->DrawMesh();
    // Three points give six vertices; the two segments between them give four triangles, or 12
    // indices.
    EXPECT_EQ(m->vertexCount(), 6);
    EXPECT_EQ(m->GetTriangles(0).size(), 12u);
    EXPECT_NEAR(Vector3::Distance(m->vertices()[0], m->vertices()[1]), 0.2f, 1e-4f);
    // The middle point is at y = 1 and half the width of 0.2 is added.
    EXPECT_NEAR(line->bounds().max().y, 1.1f, 1e-3f);
}

}  // namespace
}  // namespace cs::test
