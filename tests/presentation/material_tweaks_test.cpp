/*
 * Checks components that change materials while the game runs, and an emitter that picks points on
 * a mesh. Each test starts from a freshly loaded scene, steps the world and reads the values back
 * from the renderer's material. Several tests also load the material asset itself, to show that
 * the change stayed on the object's own copy and did not leak to other users of the asset. For the
 * emitter, the state of the random generator serves as the probe, since picking a vertex consumes
 * random numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/content/Assets.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "presentation/CustomRenderQueue.h"
#include "presentation/SurfaceParticleEmitter.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

// Compares all four words of the generator's state; if they are equal, no random number was drawn
// in between.
bool SameState(const Random::State& a, const Random::State& b) {
    return a.s[0] == b.s[0] && a.s[1] == b.s[1] && a.s[2] == b.s[2] && a.s[3] == b.s[3];
}

class MaterialTweaks : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(world.Load("MaterialTweaks")); }
    Renderer* R(const char* path) { return world.Find(path)->GetComponent<Renderer>(); }
    TestWorld world;
};

TEST_F(MaterialTweaks, ScrollerWrapsItsOffsetIntoUnitRangeAndRestartsOnEverySceneLoad) {
    Material* own = R("Scroller")->material();
    for (int i = 0; i < 200; ++i) {
        world.Step();
        const Vector2 o = own->GetTextureOffset("_SecondaryTex");
        const double t = Time::timeSinceLevelLoad;
        // Wrapping subtracts the floor, which also brings negative speeds into range. At t = 2 s,
        // x is 1.5 - 1 = 0.5 and y is -0.8 - (-1) = 0.2; cutting off the decimals instead would
        // leave y at -0.8.
        EXPECT_NEAR(o.x, 0.75 * t - std::floor(0.75 * t), 1e-4);
        EXPECT_NEAR(o.y, -0.4 * t - std::floor(-0.4 * t), 1e-4);
        ASSERT_TRUE(o.x >= 0 && o.x < 1 && o.y >= 0 && o.y < 1) << o.x << " " << o.y;
    }
    // Another object with the same material still shares the untouched asset, so the scroller
    // moved only its own copy.
    EXPECT_EQ(R("Same Material")->sharedMaterial(), Assets::Load<Material>("materials/Scrolling.json"));
    EXPECT_EQ(R("Same Material")->sharedMaterial()->GetTextureOffset("_SecondaryTex"), Vector2(0, 0));

    ASSERT_TRUE(world.Load("MaterialTweaks"));
    world.Step();
    // The load restarts the level time, so one frame of 1/60 s gives 0.75 / 60 = 0.0125. The
    // renderer is looked up again because the earlier one went with the old scene.
    EXPECT_NEAR(R("Scroller")->material()->GetTextureOffset("_SecondaryTex").x, 0.75f / 60.0f, 1e-5f);
}

TEST_F(MaterialTweaks, StepperCyclesItsOffsetInGameTimeAndHardlyMovesWhilePaused) {
    world.Step();
    Material* m = R("Stepper")->material();
    // Each 0.1 s adds a quarter; after 0.75 the next step wraps to 0 instead of reaching 1.
    const float expected[] = {0.25f, 0.5f, 0.75f, 0.0f, 0.25f};
    for (float u : expected) {
        world.StepSeconds(0.1f);
        EXPECT_NEAR(m->GetTextureOffset("_MainTex").x, u, 1e-5f);
        EXPECT_EQ(m->GetTextureOffset("_MainTex").y, 0.0f);
    }
    EXPECT_EQ(Assets::Load<Material>("materials/Red.json")->GetTextureOffset("_MainTex"), Vector2(0, 0));
    Time::timeScale = 0.001f;
    // At this time scale 5 s of frames are only 5 x 0.001 = 0.005 s of game time, far short of the
    // 0.1 s a step takes.
    world.StepSeconds(5);
    EXPECT_NEAR(m->GetTextureOffset("_MainTex").x, 0.25f, 1e-5f);
}

TEST_F(MaterialTweaks, ForcedColourWinsOverWhatOtherCodeSetDuringTheFrame) {
    world.Step();
    Material* m = R("Forced")->material();
    EXPECT_EQ(m->color(), Color::green());
    m->SetColor(Color::blue());  // as an Update would
    world.Step();
    // A component that set its colour only once would leave the blue here.
    EXPECT_EQ(m->color(), Color::green());
}

TEST_F(MaterialTweaks, RenderQueueReachesEveryMaterialOfTheTreeOnceAndTheComponentGoes) {
    world.Step();
    for (const auto& m : R("Queued")->materials()) EXPECT_EQ(m->renderQueue(), 3001);
    Renderer* deep = world.Find("Queued")->transform()->Find("Hidden/Deep")->gameObject()->GetComponent<Renderer>();
    EXPECT_EQ(deep->materials()[0]->renderQueue(), 3001);  // an inactive descendant too
    EXPECT_EQ(Assets::Load<Material>("materials/Green.json")->renderQueue(), 2000);  // on its own copy
    // The component removes itself once its work is done, so one step is enough for both the new
    // queues and its going.
    EXPECT_EQ(world.Find("Queued")->GetComponent<CustomRenderQueue>(), nullptr);
}

TEST_F(MaterialTweaks, SurfaceEmitterSamplesOnlyWithAnEmitterAndAVertexToPick) {
    SurfaceParticleEmitter* surface = world.Find("Surface")->GetComponent<SurfaceParticleEmitter>();
    world.Step();
    // The same snapshot is used for all three checks below, so nothing else in this scene may draw
    // random numbers while they run.
    Random::State before = Random::GetState();
    world.StepSeconds(0.5f);  // no emitter: it waits and never reads the mesh
    EXPECT_TRUE(SameState(before, Random::GetState()));

    surface->emitter = world.Find("Sparks")->GetComponent<ParticleSystem>();
    world.StepSeconds(0.5f);  // the mesh is empty: nothing to pick
    EXPECT_TRUE(SameState(before, Random::GetState()));

    surface->meshFilter = world.Find("Cube Mesh")->GetComponent<MeshFilter>();
    // With an emitter and a mesh that has vertices, picking begins and the generator's state moves
    // on.
    world.StepSeconds(0.5f);
    EXPECT_FALSE(SameState(before, Random::GetState()));
}

}  // namespace
}  // namespace cs::test
