// The game's own player controller and clips (content/controllers/Player.json).
#include "AnimFixture.h"

namespace cs::test {
namespace {

// Runs the real player controller on a freshly built rig. Tests set parameters as the player
// would, step the world and watch which state a layer is in. Layers are addressed by number: 0 is
// the base, 1 the ball, 2 the arms and 4 the blinking.
class PlayerController : public ::testing::Test {
protected:
    PlayerController() : world(ContentDir()) {
        GameObject* go = GameObject::Create("Player Model");
        go->AddComponent<HumanoidRig>();
        animator = go->AddComponent<Animator>();
        animator->SetController(LoadController("controllers/Player.json"));
        // Layers above the base get full weight so that their poses reach the bones undiluted.
        for (int layer = 1; layer < animator->layerCount(); ++layer) animator->SetLayerWeight(layer, 1.0f);
    }
    bool In(int layer, const char* path) const {
        return animator->GetCurrentAnimatorStateInfo(layer).fullPathHash == Animator::StringToHash(path);
    }
    /// Steps until the layer is in path (at most seconds); false when it never gets there.
    bool StepUntil(int layer, const char* path, float seconds = 2.0f) {
        // One step is 1/60 s, so 0.5 seconds allow 30 steps. The check comes before the step: a
        // layer already in the state returns at once, and one that is still blending is stepped
        // further.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (In(layer, path) && !animator->IsInTransition(layer)) return true;
            world.Step();
        }
        // Looks once more after the last step, this time without asking for the transition to be
        // over.
        return In(layer, path);
    }
    Vector3 Bone(HumanBodyBones b) const { return animator->GetBoneTransform(b)->position(); }
    TestWorld world;
    Animator* animator = nullptr;
};

// States and parameters are found by hashed name, so a renamed one would still compile but no
// longer be found. This test pins the names, and also the order of the layers, which the other
// tests use as numbers.
TEST_F(PlayerController, HasTheLayersParametersAndStatePathsThePlayerUses) {
    const char* layers[] = {"Base Layer", "Ball Layer", "Arms Layer", "Face Layer", "Blink"};
    ASSERT_EQ(animator->layerCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(animator->GetLayerIndex(layers[i]), i);
    EXPECT_TRUE(animator->controller->layers[0].ikPass);

    struct Path {
        int layer;
        const char* path;
    };
    // A path begins with its layer's name or, as with Dunks and Score Taunts, with a group of
    // states inside the layer. Holding Ball stands alone, so FindState must take a bare state name
    // too.
    const Path paths[] = {
        {0, "Base Layer.Idle"}, {0, "Base Layer.Move Blend Tree"}, {0, "Base Layer.Shoot"}, {0, "Base Layer.Block"},
        {0, "Base Layer.Steal"}, {0, "Base Layer.Landing"}, {0, "Base Layer.Block Landing"}, {0, "Base Layer.Stunned"},
        {0, "Base Layer.Jump Ball"}, {0, "Dunks.Dunk Hang"}, {0, "Dunks.Dunk Hang 0"}, {0, "Dunks.Dunk Blend Tree"},
        {0, "Dunks.Two Hand"}, {0, "Dunks.Windmill"}, {0, "Dunks.Tomahawk"}, {0, "Dunks.Reverse"},
        {0, "Dunks.Between The Legs"}, {2, "Arms Layer.Pass"}, {2, "Arms Layer.Block Slap"}, {2, "Arms Layer.Catch"},
        {2, "Arms Layer.Grab"}, {2, "Score Taunts.1"}, {2, "Score Taunts.2"}, {2, "Score Taunts.3"},
        {2, "Holding Ball"}, {4, "Blink.Blinking"},
    };
    for (const Path& p : paths)
        EXPECT_GE(animator->controller->FindState(p.layer, Animator::StringToHash(p.path)), 0) << p.path;

    using T = AnimatorControllerParameterType;
    struct Param {
        const char* name;
        T type;
    };
    const Param params[] = {{"Speed", T::Float}, {"Direction", T::Float}, {"Jump", T::Bool}, {"Has Ball", T::Bool},
                            {"Is Shooting", T::Bool}, {"Is Dunking", T::Bool}, {"Is Blocking", T::Bool},
                            {"Is Blocking Slap", T::Bool}, {"Is Stealing", T::Bool}, {"Is Passing", T::Bool},
                            {"Is Catching", T::Bool}, {"Is Grabbing", T::Bool}, {"Is Jump Balling", T::Bool},
                            {"Is Stunned", T::Bool}, {"Is Blinking", T::Bool}, {"Idle", T::Int}, {"Face", T::Int},
                            {"Taunt", T::Int}, {"Dunk", T::Int}, {"LandHang", T::Int}, {"RHWeight", T::Float}};
    for (const Param& p : params) {
        const int i = animator->controller->FindParameter(Animator::StringToHash(p.name));
        // A negative index would become a huge one in the cast below, so the test stops here.
        ASSERT_GE(i, 0) << p.name;
        EXPECT_EQ(animator->controller->parameters[static_cast<size_t>(i)].type, p.type) << p.name;
    }
}

TEST_F(PlayerController, EachActionPlaysOutAndReturnsToIdle) {
    struct Case {
        const char* trigger;
        const char* state;
    };
    const Case cases[] = {{"Is Shooting", "Base Layer.Shoot"}, {"Is Blocking", "Base Layer.Block"},
                          {"Is Stealing", "Base Layer.Steal"}, {"Is Stunned", "Base Layer.Stunned"},
                          {"Is Jump Balling", "Base Layer.Jump Ball"}};
    // Each case starts only once the layer is back in Idle. A state that is not reached ends the
    // whole test, because the next case would start from the wrong place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        ASSERT_TRUE(StepUntil(0, "Base Layer.Idle"));
        animator->SetBool(c.trigger, true);
        ASSERT_TRUE(StepUntil(0, c.state, 0.5f));
        animator->SetBool(c.trigger, false);  // the player clears it once the state is entered
        EXPECT_TRUE(StepUntil(0, "Base Layer.Idle", 3.0f));
    }
}

TEST_F(PlayerController, ADunkHangsOnTheRimThenLands) {
    // 1001 selects the windmill. All three parameters are set before the next step, so the
    // controller sees them together.
    animator->SetInteger("Dunk", 1001);
    animator->SetBool("Is Shooting", true);
    animator->SetBool("Is Dunking", true);
    ASSERT_TRUE(StepUntil(0, "Dunks.Windmill", 0.5f));
    animator->SetBool("Is Shooting", false);
    world.StepSeconds(1.3f);
    EXPECT_TRUE(In(0, "Dunks.Windmill")) << "the dunk holds its end pose while the flight lasts";
    // The test never sets RHWeight: playing the dunk drives it up to 1, and it is back at 0 after
    // the landing.
    EXPECT_NEAR(animator->GetFloat("RHWeight"), 1.0f, 1e-3f);
    // After this no parameter changes until Idle is reached: hang, landing and idle follow one
    // another by themselves.
    animator->SetBool("Is Dunking", false);
    EXPECT_TRUE(StepUntil(0, "Dunks.Dunk Hang", 0.5f));
    EXPECT_TRUE(StepUntil(0, "Base Layer.Landing", 1.0f));
    EXPECT_TRUE(StepUntil(0, "Base Layer.Idle", 2.0f));
    EXPECT_FLOAT_EQ(animator->GetFloat("RHWeight"), 0.0f);

    animator->SetInteger("Dunk", 7);  // no such dunk: the generic blend tree plays
    animator->SetBool("Is Dunking", true);
    EXPECT_TRUE(StepUntil(0, "Dunks.Dunk Blend Tree", 0.5f));
}

TEST_F(PlayerController, ArmsTauntsBlinksAndIdlePoses) {
    animator->SetInteger("Taunt", 2);
    ASSERT_TRUE(StepUntil(2, "Score Taunts.2", 0.5f));
    animator->SetInteger("Taunt", 0);
    EXPECT_TRUE(StepUntil(2, "Arms Layer.Empty", 2.5f));

    // With Has Ball set the catch ends in Holding Ball, while the ball layer dribbles at the same
    // time on its own.
    animator->SetBool("Has Ball", true);
    animator->SetBool("Is Catching", true);
    ASSERT_TRUE(StepUntil(2, "Arms Layer.Catch", 0.5f));
    animator->SetBool("Is Catching", false);
    EXPECT_TRUE(StepUntil(2, "Arms Layer.Holding Ball", 1.0f));
    EXPECT_TRUE(In(1, "Ball Layer.Dribble"));

    animator->SetBool("Is Blinking", true);
    ASSERT_TRUE(StepUntil(4, "Blink.Blinking", 0.5f));
    animator->SetBool("Is Blinking", false);
    EXPECT_TRUE(StepUntil(4, "Blink.Open", 0.5f));

    // Idle keeps the value 300, so the return shows that the pose ends by itself and not because
    // the parameter changed.
    animator->SetInteger("Idle", 300);
    ASSERT_TRUE(StepUntil(0, "Base Layer.Winner", 0.5f));
    EXPECT_TRUE(StepUntil(0, "Base Layer.Idle", 4.0f)) << "a one-time pose plays out";
}

// Compares bone positions in world space, where y is up, z is forward and x is to the model's
// right. Play with a layer and a normalized time jumps into the state at that point, and the step
// after it poses the bones, so a pose is checked without waiting for transitions.
TEST_F(PlayerController, PosesReadAsTheirActions) {
    world.Step();
    EXPECT_LT(Bone(HumanBodyBones::RightHand).y, Bone(HumanBodyBones::Spine).y) << "idle hands hang by the sides";
    EXPECT_GT(Bone(HumanBodyBones::RightHand).x, Bone(HumanBodyBones::RightUpperLeg).x);
    EXPECT_LT(Bone(HumanBodyBones::LeftHand).x, Bone(HumanBodyBones::LeftUpperLeg).x);

    animator->Play("Shoot", 0, 0.55f);  // the release
    world.Step();
    EXPECT_GT(Bone(HumanBodyBones::RightHand).y, Bone(HumanBodyBones::Head).y);
    EXPECT_GT(Bone(HumanBodyBones::LeftHand).y, Bone(HumanBodyBones::Head).y);

    animator->Play("Block", 0, 0.5f);
    world.Step();
    EXPECT_GT(Bone(HumanBodyBones::RightHand).y, Bone(HumanBodyBones::Head).y);
    EXPECT_GT(Bone(HumanBodyBones::LeftHand).y, Bone(HumanBodyBones::Head).y);

    animator->Play("Steal", 0, 0.4f);
    world.Step();
    EXPECT_GT(Bone(HumanBodyBones::RightHand).z, Bone(HumanBodyBones::Chest).z + 0.5f) << "the steal reaches forward";

    animator->Play("Dunks.Tomahawk", 0, 1.0f);
    world.Step();
    EXPECT_GT(Bone(HumanBodyBones::RightHand).y, Bone(HumanBodyBones::Head).y) << "a dunk ends at the rim";

    animator->Play("Idle", 0, 0.0f);
    animator->SetFloat("Speed", 1.0f);
    world.StepSeconds(0.5f);
    ASSERT_TRUE(In(0, "Base Layer.Move Blend Tree"));
    float spread = 0.0f;
    // The feet pass each other while running, so a single frame could show almost no spread; the
    // widest of 36 steps, or 0.6 s, is taken.
    for (int i = 0; i < 36; ++i) {
        world.Step();
        spread = std::max(spread, std::fabs(Bone(HumanBodyBones::LeftFoot).z - Bone(HumanBodyBones::RightFoot).z));
    }
    EXPECT_GT(spread, 0.25f * animator->rig()->height) << "running strides";

    animator->Play("Pass", 2, 0.6f);
    world.Step();
    EXPECT_GT(Bone(HumanBodyBones::RightHand).z, Bone(HumanBodyBones::Chest).z + 0.5f) << "the pass pushes forward";
}

// Here Dunk is a bool, not a number as in the player's controller. While it is set the dunk state
// is kept, even after 1.4 s or 84 steps, and RHWeight has been driven to 1. Clearing it brings
// Idle back within 30 steps.
TEST(IKTestController, DunksWhileDunkIsSetAndDrivesTheHandWeight) {
    TestWorld world(ContentDir());
    GameObject* go = GameObject::Create("IK Model");
    go->AddComponent<HumanoidRig>();
    auto* a = go->AddComponent<Animator>();
    a->SetController(LoadController("controllers/IKTest.json"));
    a->SetBool("Dunk", true);
    world.StepSeconds(1.4f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Dunk"));
    EXPECT_NEAR(a->GetFloat("RHWeight"), 1.0f, 1e-3f);
    a->SetBool("Dunk", false);
    world.StepSeconds(0.5f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Idle"));
}

}  // namespace
}  // namespace cs::test
