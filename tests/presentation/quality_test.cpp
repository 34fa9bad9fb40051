#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "foundation/Colorx.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "presentation/ParticleSystemReducer.h"
#include "support/TestWorld.h"

namespace cs::test {
namespace {

/// Sets the device's shader level for one test and puts it back.
struct ShaderLevel {
    explicit ShaderLevel(int level) : saved(SystemInfo::graphicsShaderLevel) { SystemInfo::graphicsShaderLevel = level; }
    ~ShaderLevel() { SystemInfo::graphicsShaderLevel = saved; }
    int saved;
};

TEST(QualityStartUp, TheStartSceneLogsTheLevelAndAWeakDeviceDropsToTheLowest) {
    struct Case {
        int shaderLevel;
        int levelAfter;
        int solverIterations;
    } cases[] = {{29, 0, 3}, {30, 3, 6}};
    for (const Case& c : cases) {
        ShaderLevel device(c.shaderLevel);
        TestWorld world(ContentDir());
        ASSERT_TRUE(world.Load("Start"));
        world.In([&] {
            EXPECT_EQ(QualitySettings::GetQualityLevel(), c.levelAfter) << c.shaderLevel;
            EXPECT_EQ(Physics::solverIterationCount(), c.solverIterations) << c.shaderLevel;
        });
        EXPECT_EQ(world.log().Count("Using quality level: " + std::to_string(c.levelAfter)), 1) << c.shaderLevel;
    }
}

class Quality : public ::testing::Test {
protected:
    /// Loads the fixture at the level and runs its first frame (the reducers act at start).
    void LoadAt(int level) {
        world.In([&] { QualitySettings::SetQualityLevel(level); });
        ASSERT_TRUE(world.Load("Quality"));
        world.Step();
    }
    TestWorld world;
};

TEST_F(Quality, ReducersThinTheDressingByBand) {
    struct Case {
        int level;
        bool rays, decal;
        float emission;
    } cases[] = {{0, false, false, 20}, {1, false, false, 20}, {2, false, true, 40}, {3, true, true, 40}};
    for (const Case& c : cases) {
        LoadAt(c.level);
        EXPECT_EQ(world.Find("God Rays") != nullptr, c.rays) << c.level;
        EXPECT_EQ(world.Find("God Rays/Ray") != nullptr, c.rays) << c.level;
        EXPECT_EQ(world.Find("Decal") != nullptr, c.decal) << c.level;
        GameObject* sparks = world.Find("Sparks");
        EXPECT_EQ(sparks->GetComponent<ParticleSystem>()->emissionRate, c.emission) << c.level;
        // Re-activation runs no second start: the rate is halved once.
        sparks->SetActive(false);
        sparks->SetActive(true);
        world.Step();
        EXPECT_EQ(sparks->GetComponent<ParticleSystem>()->emissionRate, c.emission) << c.level;
    }
}

TEST_F(Quality, EverySceneLoadGetsTheGameLightingAndTheLowLevelsKeepThreeSolverIterations) {
    LoadAt(1);
    world.In([] {
        DontDestroyOnLoad(GameObject::Find("Managers"));
        RenderSettings::fog = false;
        RenderSettings::fogMode = FogMode::Exponential;
        RenderSettings::ambientLight = Color::red();
    });
    ASSERT_TRUE(world.Load("Lit"));  // its physics settings ask for 8 iterations
    world.In([] {
        EXPECT_TRUE(RenderSettings::fog);
        EXPECT_EQ(RenderSettings::fogMode, FogMode::Linear);
        EXPECT_EQ(RenderSettings::fogStartDistance, 100.0f);
        EXPECT_EQ(RenderSettings::fogEndDistance, 500.0f);
        EXPECT_EQ(RenderSettings::fogColor, Colorx::Hex("6E787F"));
        EXPECT_EQ(RenderSettings::ambientLight, Colorx::Hex("C2C2C2"));
        EXPECT_EQ(Physics::solverIterationCount(), 3);
        QualitySettings::SetQualityLevel(3);
    });
    ASSERT_TRUE(world.Load("Lit"));  // the level is read at each load: a high level keeps the scene's
    world.In([] { EXPECT_EQ(Physics::solverIterationCount(), 8); });
}

TEST_F(Quality, LightBurstShrinksAsItTurnsToFaceTheCamera) {
    LoadAt(3);
    Transform* burst = world.Find("Burst")->transform();
    // The camera looks along +z; the burst's forward axis is turned by the yaw below.
    struct Case {
        float yaw;  ///< 0: pointing along the view (d = -1); 180: at the camera (d = 1)
        float scale;
    } cases[] = {{0, 2.3f}, {90, 2.3f}, {180, 0.0f}, {104.4775f, 2 * 0.575f}};
    for (const Case& c : cases) {
        burst->SetRotation(Quaternion::Euler(0, c.yaw, 0));
        world.Step();
        EXPECT_NEAR(burst->localScale().x, c.scale, 1e-3f) << c.yaw;
    }
    // Re-enabling takes the reduced scale as the new start scale.
    burst->SetRotation(Quaternion::Euler(0, 104.4775f, 0));
    world.Step();
    burst->gameObject()->SetActive(false);
    burst->gameObject()->SetActive(true);
    burst->SetRotation(Quaternion::identity());
    world.Step();
    EXPECT_NEAR(burst->localScale().x, 2 * 0.575f * 1.15f, 1e-3f);
}

/// Every object of the scene or template file with a particle system and no reducer beside it.
void UnthinnedSystems(GameObject* go, const std::string& file, std::string& out) {
    if (go->GetComponent<ParticleSystem>() && !go->GetComponent<ParticleSystemReducer>())
        out += "  " + file + ": " + go->name() + "\n";
    for (Transform* c : go->transform()->children()) UnthinnedSystems(c->gameObject(), file, out);
}

// The shipped effects, not a fixture's: every particle system of every scene and template is thinned
// at the low levels, and a game's court (its baskets' flames, the dunk sparks) burns at half the rate.
TEST(ShippedQuality, EveryParticleSystemOfTheGameIsHalvedAtTheLowLevels) {
    std::string unthinned;
    int systems = 0;
    {
        TestWorld world(ContentDir());
        world.In([&] {
            for (const char* folder : {"scenes", "templates"})
                for (const auto& e : std::filesystem::directory_iterator(ContentDir() + "/" + folder)) {
                    const std::string file = std::string(folder) + "/" + e.path().filename().string();
                    std::vector<GameObject*> roots;
                    if (std::string(folder) == "templates")
                        roots.push_back(ContentLibrary::Get().LoadTemplate(e.path().stem().string()));
                    else
                        roots = BuildSceneObjects(ContentLibrary::Get().FullPath(file));
                    for (GameObject* root : roots)
                        if (root) {
                            UnthinnedSystems(root, file, unthinned);
                            systems += static_cast<int>(root->GetComponentsInChildren<ParticleSystem>(true).size());
                        }
                }
        });
    }
    EXPECT_EQ(unthinned, "") << "particle systems the low levels leave whole";
    EXPECT_GE(systems, 40);
    const char* const paths[] = {"Right Basket/Rim/Flames", "Left Basket/Rim/Flames 2", "Dunk Emitters/Sparks 1"};
    std::map<std::string, float> high;
    for (int level : {3, 1}) {
        TestWorld world(ContentDir());
        world.In([&] { QualitySettings::SetQualityLevel(level); });
        ASSERT_TRUE(world.Load("Court Base"));
        world.Step();
        for (const char* path : paths) {
            GameObject* go = world.Find(path);
            ASSERT_NE(go, nullptr) << path;
            const float rate = go->GetComponent<ParticleSystem>()->emissionRate;
            if (level == 3)
                high[path] = rate;
            else
                EXPECT_FLOAT_EQ(rate, high[path] * 0.5f) << path;
        }
    }
}

// The court as a game loads it: the lamps' light shafts go below the top band, the worn centre decal at
// the low levels, and each lamp's flare glows at 1.15 times its size toward the court's cameras.
TEST(ShippedQuality, TheCourtDropsItsLightShaftsAndItsDecalByBandAndItsFlaresGlow) {
    struct Case {
        int level;
        bool shafts, decal;
    } cases[] = {{1, false, false}, {2, false, true}, {3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        TestWorld world(ContentDir());
        world.In([&] { QualitySettings::SetQualityLevel(c.level); });
        ASSERT_TRUE(world.Load("Court Base"));
        ASSERT_TRUE(world.Load("Court-1001", LoadSceneMode::Additive));
        world.Step(2);
        EXPECT_EQ(world.Find("Arena Lights/Lamp 1/Light Rays") != nullptr, c.shafts);
        EXPECT_EQ(world.Find("Arena Lights/Lamp 4/Light Rays/Ray 2") != nullptr, c.shafts);
        EXPECT_EQ(world.Find("Court/Centre Decal") != nullptr, c.decal);
        GameObject* flare = world.Find("Arena Lights/Lamp 2/Flare");
        ASSERT_NE(flare, nullptr);
        EXPECT_NEAR(flare->transform()->localScale().x, 5.0f * 1.15f, 1e-3f) << "the main camera looks at its face";
    }
}

}  // namespace
}  // namespace cs::test
