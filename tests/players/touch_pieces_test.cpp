// Touch pieces and test rigs that scenes may carry but no shipped one does: dragging an object,
// the swipe follower and its ribbon, and the two inverse-kinematics test components.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/PrefsSandbox.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/content/Assets.h"
#include "platform/content/Register.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "players/Grabbable.h"
#include "players/IKTestGoal.h"
#include "players/IKTestMatch.h"
#include "players/SwipeRenderer.h"
#include "players/SwipeUI.h"
#include "simulation/CourtManager.h"
#include "support/CourtWorld.h"
#include "support/TestWorld.h"

namespace cs::test {

/// Counts the "ClickedButton" messages its object receives.
class ClickCounter : public Behaviour {
    CS_COMPONENT(ClickCounter, Behaviour)
public:
    // Ties the message name to the method, so a message sent by the string "ClickedButton" ends in
    // the counter.
    static void Messages(MessageMap<ClickCounter>& m) { m.On<&ClickCounter::ClickedButton>("ClickedButton"); }
    void ClickedButton() { ++clicks; }
    int clicks = 0;
};
CS_REGISTER_COMPONENT(ClickCounter)

namespace {

// Two boxes on one layer in front of the main camera; the mouse is the pointer.
class Dragging : public ::testing::Test {
protected:
    void SetUp() override {
        world.Load("Plain");
        GameObject* c = GameObject::Create("Main Camera");
        c->SetTag("MainCamera");
        c->transform()->SetPosition({0, 0, -10});
        cam = c->AddComponent<Camera>();
        a = Box("A", {0, 0, 0});
        b = Box("B", {3, 0, 0});
        child = GameObject::Create("Child")->AddComponent<ClickCounter>();
        // The counter sits on a child of A and not on A itself, so its count shows that a click is
        // passed down to the children.
        child->transform()->SetParent(a->transform());
        world.Step();
    }
    Grabbable* Box(const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(9);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>();
        // Without gravity a box stays where it was put, so any change of position in these tests
        // comes from dragging.
        go->AddComponent<Rigidbody>()->SetUseGravity(false);
        return go->AddComponent<Grabbable>();
    }
    // Projects a world point to the pixel the pointer must be at to hit it. The depth is dropped,
    // since the mouse feed takes only two coordinates.
    Vector2 OnScreen(Vector3 p) {
        const Vector3 s = cam->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    // Position and button are fed before the same step, so the press is first seen at the new
    // place and not where the pointer was before.
    void Press(Vector2 at) {
        world.In([&] {
            InputFeed::MouseMove(at);
            InputFeed::MouseButton(0, true);
        });
        world.Step();
    }
    // Feeds only a position and leaves the button as it was: after Press it is a drag, after
    // Release a plain hover.
    void Move(Vector2 at) {
        world.In([&] { InputFeed::MouseMove(at); });
        world.Step();
    }
    // Lifts the button wherever the pointer last was, which may be far from the object that was
    // pressed.
    void Release() {
        world.In([] { InputFeed::MouseButton(0, false); });
        world.Step();
    }
    TestWorld world;
    Camera* cam = nullptr;
    Grabbable* a = nullptr;
    Grabbable* b = nullptr;
    ClickCounter* child = nullptr;
};

TEST_F(Dragging, APressOnTheObjectDragsItUnderThePointerAndLettingGoClicksItsChildren) {
    Press(OnScreen({0, 0, 0}));
    EXPECT_TRUE(a->clicking);
    EXPECT_FALSE(b->clicking);
    const Vector2 to{900, 500};
    Move(to);
    Move(to);
    // The dragged object is held at a fixed depth in front of the camera, 4% of the distance
    // between the clip planes: planes 100 units apart would give a depth of 4.
    const float depth = (cam->farClipPlane - cam->nearClipPlane) * 0.04f;
    const Vector3 expected = cam->ScreenToWorldPoint({to.x, to.y, depth});
    EXPECT_LT(Vector3::Distance(a->transform()->position(), expected), 1e-3f);
    // The drag places the body without giving it speed. With gravity off, leftover velocity would
    // carry the box on after the release and break the last check.
    EXPECT_EQ(a->GetComponent<Rigidbody>()->velocity(), Vector3::zero());
    EXPECT_EQ(child->clicks, 0);
    Release();
    EXPECT_FALSE(a->clicking);
    EXPECT_EQ(child->clicks, 1) << "a release away from the object still ends the drag and clicks";
    const Vector3 left = a->transform()->position();
    // The pointer goes on moving with the button up; the box has to stay where it was let go.
    Move({100, 100});
    EXPECT_EQ(a->transform()->position(), left);
}

TEST_F(Dragging, APressBesideTheObjectOrOnAnotherDragsNothingOfIt) {
    struct Case {
        const char* what;
        Vector2 at;
    } cases[] = {{"empty space", {100, 650}}, {"the other box", OnScreen({3, 0, 0})}};
    // The counter is never reset between the cases, so a click from either release would show.
    // Each case releases the button before the next one presses again.
    for (const Case& c : cases) {
        Press(c.at);
        EXPECT_FALSE(a->clicking) << c.what;
        Release();
        EXPECT_EQ(child->clicks, 0) << c.what;
    }
    EXPECT_EQ(a->transform()->position(), Vector3::zero());
}

// The swipe follower on the real court: it waits for the game, then reports each swipe on release,
// and its ribbon grows behind it while the pointer is down and shrinks away after.
class Swiping : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.ok());
        GameObject* go = GameObject::Create("Swipe");
        trail = go->AddComponent<SwipeRenderer>();
        swipe = go->AddComponent<SwipeUI>();
        // The follower reports swipes only while shown; the end of the first test hides it and
        // gets none.
        swipe->Show();
        world.Step();
    }
    struct Swipe {
        Vector2 start, end;
        float seconds;
    };
    // Makes one swipe and returns what was reported during it. The subscription lives only for the
    // call, so an earlier swipe is not counted again. The pointer moves after the first step, so
    // the start is seen at "from". The last move and the release reach the same step, so with one
    // frame the button is never seen down at "to".
    std::vector<Swipe> Run(Vector2 from, Vector2 to, int frames) {
        std::vector<Swipe> seen;
        Subscription s(SwipeUI::swipeFinishedEvent, [&](Vector2 a, Vector2 b, float t) { seen.push_back({a, b, t}); });
        world.In([&] {
            InputFeed::MouseMove(from);
            InputFeed::MouseButton(0, true);
        });
        for (int f = 0; f < frames; ++f) {
            world.Step();
            world.In([&] { InputFeed::MouseMove(to); });
        }
        world.In([] { InputFeed::MouseButton(0, false); });
        world.Step(2);
        return seen;
    }
    CourtWorld world;
    SwipeUI* swipe = nullptr;
    SwipeRenderer* trail = nullptr;
};

TEST_F(Swiping, NothingIsFollowedBeforeTheGameIsOnThenEachSwipeIsReported) {
    CourtManager::i()->SetGameOn(false);
    EXPECT_TRUE(Run({320, 180}, {960, 540}, 10).empty());
    CourtManager::i()->SetGameOn(true);
    // The follower needs a frame with the game on before the next press, or it would still be
    // waiting when the swipe begins.
    world.Step();
    // Swipes are reported in units with the screen's centre at zero and its half-height at 1.
    // Pixel (320, 180) gives y = 180 / 720 * 2 - 1 = -0.5 and x = (320 / 1280 * 2 - 1) * aspect =
    // -aspect / 2.
    const float aspect = 1280.0f / 720.0f;
    struct Case {
        Vector2 from, to;
        int frames;
        // In the one-frame case the end equals the start: the only step with the button down saw
        // the pointer at (1280, 720), and the move to (0, 0) came together with the release.
        Vector2 start, end;
    } cases[] = {{{320, 180}, {960, 540}, 10, {-aspect / 2, -0.5f}, {aspect / 2, 0.5f}},
                 {{1280, 720}, {0, 0}, 1, {aspect, 1.0f}, {aspect, 1.0f}}};
    for (const Case& c : cases) {
        const std::vector<Swipe> seen = Run(c.from, c.to, c.frames);
        ASSERT_EQ(seen.size(), 1u) << c.frames;
        EXPECT_NEAR(seen[0].start.x, c.start.x, 1e-4f);
        EXPECT_NEAR(seen[0].start.y, c.start.y, 1e-4f);
        EXPECT_NEAR(seen[0].end.x, c.end.x, 1e-4f);
        EXPECT_NEAR(seen[0].end.y, c.end.y, 1e-4f);
        // The time counts the steps made with the button down: 10 frames give ten times the frame
        // length, and the two steps after the release add nothing.
        EXPECT_NEAR(seen[0].seconds, c.frames * world.frameDelta, 1e-4f);
    }
    // Once the game is on, the follower no longer asks.
    CourtManager::i()->SetGameOn(false);
    EXPECT_EQ(Run({320, 180}, {960, 540}, 3).size(), 1u);
    swipe->Hide();
    EXPECT_TRUE(Run({320, 180}, {960, 540}, 3).empty());
}

TEST_F(Swiping, TheRibbonFillsGapsWhileDrawnAndShrinksAwayAfter) {
    // The ribbon is an object of its own, named after the one that carries the renderer and kept
    // at the top level, so its points do not move with that object.
    GameObject* ribbon = world.Find("Trail (Swipe)");
    ASSERT_TRUE(ribbon);
    EXPECT_EQ(ribbon->transform()->parent(), nullptr);
    EXPECT_FALSE(ribbon->GetComponent<MeshRenderer>()->enabled()) << "hidden until shown";
    EXPECT_FALSE(trail->emit);
    CourtManager::i()->SetGameOn(true);
    world.In([] {
        InputFeed::MouseMove({320, 180});
        InputFeed::MouseButton(0, true);
    });
    // The pointer rests at one place while the button is down, so the jump that follows starts
    // from a stroke already begun.
    world.Step(4);
    EXPECT_TRUE(trail->emit);
    world.In([] { InputFeed::MouseMove({960, 540}); });
    world.Step(3);
    // The jump of 640 by 360 pixels is 1.78 by 1 units, about 2.04 long. Halving it five times
    // leaves gaps of 0.064, still over 0.05, and a sixth time 0.032.
    ASSERT_GT(trail->points.size(), 10u) << "a jump of about two units filled with midpoints";
    // Adding 2 to the index, instead of subtracting from the unsigned size, cannot wrap around for
    // a short list. The pair with the newest point is left out of the spacing check.
    for (size_t i = 0; i + 2 < trail->points.size(); ++i)
        EXPECT_LE(Vector3::Distance(trail->points[i].position, trail->points[i + 1].position), 0.0501f) << i;
    // The same mesh is read again once the ribbon has shrunk, so this pointer is used only before
    // the trail is destroyed further down.
    const Mesh* mesh = ribbon->GetComponent<MeshFilter>()->mesh();
    EXPECT_GT(mesh->vertices().size(), 20u);
    world.In([] { InputFeed::MouseButton(0, false); });
    world.Step(2);
    EXPECT_FALSE(trail->emit);
    // Lifting the button does not clear the points: it marks the last one as the end of the
    // stroke, and the points then go away over the following second.
    EXPECT_TRUE(trail->points.back().lineBreak);
    world.StepSeconds(1.0f);
    EXPECT_TRUE(trail->points.empty()) << trail->points.size();
    EXPECT_TRUE(mesh->vertices().empty());
    Destroy(trail);
    world.Step();
    EXPECT_FALSE(world.Find("Trail (Swipe)"));
    EXPECT_FALSE(world.Find("Swipe")) << "the ribbon takes its object with it";
    // Destroying the object itself takes the ribbon too.
    GameObject* other = GameObject::Create("Other Swipe");
    other->AddComponent<SwipeRenderer>();
    world.Step();
    ASSERT_TRUE(world.Find("Trail (Other Swipe)"));
    Destroy(other);
    world.Step(2);
    EXPECT_FALSE(world.Find("Trail (Other Swipe)"));
    EXPECT_FALSE(world.Find("Other Swipe"));
}

// A rig playing the IK test controller ("Dunk", "RHWeight") with a test component on it.
class IKTests : public ::testing::Test {
protected:
    Animator* Rig(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<HumanoidRig>();
        Animator* a = go->AddComponent<Animator>();
        // The load reports failure through this string. It is checked with EXPECT because gtest's
        // ASSERT macros return without a value and so cannot be used in a function that returns
        // one.
        std::string error;
        a->SetController(Assets::Load<AnimatorController>("controllers/IKTest.json", error));
        EXPECT_TRUE(error.empty()) << error;
        return a;
    }
    Transform* Target(const char* name, Vector3 at) {
        Transform* t = GameObject::Create(name)->transform();
        t->SetPosition(at);
        return t;
    }
    // Only feeds the button. The caller has to step the world before the components can see the
    // change.
    void HoldFire(bool down) { world.In([&] { InputFeed::MouseButton(0, down); }); }
    TestWorld world;
};

TEST_F(IKTests, HoldingFireSetsDunkAndTheHandsReachTheirTargetsByTheWeight) {
    struct Case {
        float weight;
        bool reaches;
    } cases[] = {{1.0f, true}, {0.0f, false}};
    for (const Case& c : cases) {
        Animator* a = Rig("Goal Model");
        IKTestGoal* goal = a->gameObject()->AddComponent<IKTestGoal>();
        const Vector3 shoulderR = a->GetBoneTransform(HumanBodyBones::RightUpperArm)->position();
        const Vector3 shoulderL = a->GetBoneTransform(HumanBodyBones::LeftUpperArm)->position();
        // Both targets are placed from the shoulders, sqrt(0.04 + 0.25 + 0.16) = 0.67 units away,
        // so that an arm can reach them whatever the rig's size and place in the world.
        goal->targetR = Target("Right Target", shoulderR + Vector3{0.2f, 0.5f, 0.4f});
        goal->targetL = Target("Left Target", shoulderL + Vector3{-0.2f, 0.5f, 0.4f});
        // This one parameter governs both hands: the left is held to the same expectation as the
        // right below.
        a->SetFloat("RHWeight", c.weight);
        world.Step(3);
        EXPECT_FALSE(a->GetBool("Dunk"));
        HoldFire(true);
        world.Step();
        HoldFire(false);
        world.Step(2);
        EXPECT_TRUE(a->GetBool("Dunk")) << "stays set after the button";
        const float r = Vector3::Distance(a->GetBoneTransform(HumanBodyBones::RightHand)->position(), goal->targetR->position());
        const float l = Vector3::Distance(a->GetBoneTransform(HumanBodyBones::LeftHand)->position(), goal->targetL->position());
        // Comparing two booleans checks both directions: at weight 1 the hand must be within 0.01
        // of the target, at weight 0 it must not be.
        EXPECT_EQ(r < 0.01f, c.reaches) << c.weight << ": " << r;
        EXPECT_EQ(l < 0.01f, c.reaches) << c.weight << ": " << l;
        // The rig is removed and a step run before the next case, which builds a new one under the
        // same name with "Dunk" not yet set.
        Destroy(a->gameObject());
        world.Step();
    }
}

TEST_F(IKTests, HoldingFireMatchesTheRightHandToTheTargetWithinTheState) {
    Animator* a = Rig("Match Model");
    IKTestMatch* match = a->gameObject()->AddComponent<IKTestMatch>();
    match->target = Target("Target", {2, 3, 1});
    world.Step(3);
    EXPECT_FALSE(a->isMatchingTarget());
    HoldFire(true);
    world.Step();
    HoldFire(false);
    EXPECT_TRUE(a->GetBool("Dunk"));
    // Looks while the matching is still under way, 0.2 s after the press; the hand's position is
    // judged only after another second, when it has had time to arrive.
    world.StepSeconds(0.2f);
    EXPECT_TRUE(a->isMatchingTarget());
    world.StepSeconds(1.0f);
    EXPECT_LT(Vector3::Distance(a->GetBoneTransform(HumanBodyBones::RightHand)->position(), match->target->position()),
              0.05f);
}

}  // namespace
}  // namespace cs::test
