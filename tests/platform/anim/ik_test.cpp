/*
 * Drives the hand, head and root of an animated model toward goals and measures where the bones
 * end up. In the IK tests a test writes the probe's fields, world.Step poses the bones and calls
 * OnAnimatorIK, which copies the fields into the animator, and the solved bones are read back. A
 * changed field therefore shows only after the next step. The MatchTarget tests need no probe:
 * they call the animator directly, and it shifts the whole object over a window of the playing
 * state.
 */
#include "AnimFixture.h"
#include "platform/content/Register.h"

namespace cs::test {

/// Sets IK goals from its fields in every IK pass and notes the layers it was called for.
class IKProbe : public Behaviour {
    CS_COMPONENT(IKProbe, Behaviour)
public:
    Vector3 handTarget;
    float handWeight = 0.0f;
    Quaternion handRotation;
    float rotationWeight = 0.0f;
    Vector3 lookTarget;
    float lookWeight = 0.0f;
    float lookClamp = 0.0f;
    bool lookTurns = false;  ///< what the animator said of the look-at in the last pass
    std::vector<int> layers;
    // Passes on every goal in each pass, zero weights included, so a test switches a goal off by
    // setting its weight to 0.
    void OnAnimatorIK(int layer) override {
        layers.push_back(layer);
        auto* a = GetComponent<Animator>();
        a->SetIKPosition(AvatarIKGoal::RightHand, handTarget);
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, handWeight);
        a->SetIKRotation(AvatarIKGoal::RightHand, handRotation);
        a->SetIKRotationWeight(AvatarIKGoal::RightHand, rotationWeight);
        a->SetLookAtPosition(lookTarget);
        // The arguments after the weight are body, head, eyes and clamp: the head alone takes the
        // turn.
        a->SetLookAtWeight(lookWeight, 0.0f, 1.0f, 0.0f, lookClamp);
        // Asked after the goals are set, so the answer is about this pass's look-at.
        lookTurns = a->LookAtTurnsABone();
    }
};
CS_REGISTER_COMPONENT(IKProbe)

namespace {

class AnimatorIK : public AnimTest {
protected:
    void SetUp() override {
        animator = MakeAnimated();
        animator->SetFloat("Speed", 1.0f);  // the run pose: the right arm swings forward
        // These steps run before the probe exists, so its layer list starts empty and the arm is
        // already in the run pose.
        world.Step(10);
        probe = animator->gameObject()->AddComponent<IKProbe>();
    }
    Transform* Bone(HumanBodyBones b) { return animator->GetBoneTransform(b); }
    Animator* animator = nullptr;
    IKProbe* probe = nullptr;
};

TEST_F(AnimatorIK, TheIKPassRunsForIKLayersOnly) {
    world.Step();
    // Equality with {0} rules out other layers and also a second call in the same step.
    EXPECT_EQ(probe->layers, std::vector<int>{0});
}

TEST_F(AnimatorIK, AHandGoalBringsTheHandOntoItsTarget) {
    // Both values are read once, before any goal is set, and compared after later steps: the test
    // relies on the shoulder and the hand's local rotation staying put while the run goes on.
    const Vector3 shoulder = Bone(HumanBodyBones::RightUpperArm)->position();
    const Quaternion animatedLocal = Bone(HumanBodyBones::RightHand)->localRotation();
    struct Case {
        Vector3 offset;
    };
    for (const Case& c : {Case{{0.4f, 0.9f, 1.0f}}, Case{{0.2f, 1.5f, 0.2f}}, Case{{1.0f, -0.5f, 0.6f}}}) {
        probe->handTarget = shoulder + c.offset;
        probe->handWeight = 1.0f;
        world.Step();
        EXPECT_TRUE(Near(Bone(HumanBodyBones::RightHand)->position(), probe->handTarget, 2e-3f))
            << "offset " << c.offset.x << "," << c.offset.y << "," << c.offset.z;
        // No rotation goal: the hand keeps its animated rotation on the forearm.
        EXPECT_NEAR(AngleDeg(Bone(HumanBodyBones::RightHand)->localRotation(), animatedLocal), 0.0f, 1e-2f);
        // The solver may only turn the bones, so the elbow must stay one upper arm's length from
        // the shoulder.
        EXPECT_NEAR(Vector3::Distance(Bone(HumanBodyBones::RightLowerArm)->position(), shoulder),
                    animator->rig()->bindPosition(HumanBodyBones::RightLowerArm).magnitude(), 1e-3f)
            << "the upper arm stretched";
    }
}

TEST_F(AnimatorIK, PartialWeightsAndUnreachableTargets) {
    world.Step();
    const Vector3 animated = Bone(HumanBodyBones::RightHand)->position();
    const Vector3 shoulder = Bone(HumanBodyBones::RightUpperArm)->position();
    probe->handTarget = shoulder + Vector3(0.3f, 0.5f, 0.8f);
    probe->handWeight = 0.5f;
    world.Step();
    // Weight 0.5 puts the hand halfway between where the animation had it and the target.
    EXPECT_TRUE(Near(Bone(HumanBodyBones::RightHand)->position(), Vector3::Lerp(animated, probe->handTarget, 0.5f), 2e-3f));
    probe->handTarget = shoulder + Vector3(0, 0, 50);  // far out of reach: the arm points at it
    probe->handWeight = 1.0f;
    world.Step();
    const Vector3 reach = Bone(HumanBodyBones::RightHand)->position() - shoulder;
    EXPECT_GT(Vector3::Dot(reach.normalized(), Vector3::forward()), 0.999f);
}

TEST_F(AnimatorIK, ARotationGoalTurnsTheHandByItsWeight) {
    probe->handTarget = Bone(HumanBodyBones::RightUpperArm)->position() + Vector3(0, 0.5f, 1.0f);
    probe->handWeight = 1.0f;
    probe->handRotation = Quaternion::Euler(0, 90, 30);
    probe->rotationWeight = 1.0f;
    world.Step();
    EXPECT_NEAR(AngleDeg(Bone(HumanBodyBones::RightHand)->rotation(), probe->handRotation), 0.0f, 0.05f);
    probe->rotationWeight = 0.0f;
    probe->handWeight = 0.0f;
    world.Step();  // goals fall back once they are no longer set
    EXPECT_GT(AngleDeg(Bone(HumanBodyBones::RightHand)->rotation(), probe->handRotation), 10.0f);
}

TEST_F(AnimatorIK, LookAtTurnsTheHeadTowardTheTarget) {
    Transform* head = Bone(HumanBodyBones::Head);
    probe->lookTarget = head->position() + Vector3(5, 2, 3);
    const float before = Vector3::Angle(head->forward(), probe->lookTarget - head->position());
    struct Case {
        float weight;
        float clamp;
        float remaining;
    };
    // Each step starts from the animated pose, not from the last solution, so the cases don't add
    // up: weight 0.5 leaves half of the original angle even after a full turn. Clamp 0.9 allows (1
    // - 0.9) * 180 = 18 degrees of turn.
    for (const Case& c : {Case{1, 0, 0}, Case{0.5f, 0, before * 0.5f}, Case{1, 0.9f, before - 18.0f}}) {
        probe->lookWeight = c.weight;
        probe->lookClamp = c.clamp;
        world.Step();
        EXPECT_NEAR(Vector3::Angle(head->forward(), probe->lookTarget - head->position()), c.remaining, 0.5f)
            << "weight " << c.weight << " clamp " << c.clamp;
    }
    probe->lookWeight = 0;
    world.Step();
    EXPECT_NEAR(Vector3::Angle(head->forward(), probe->lookTarget - head->position()), before, 0.5f);
}

TEST_F(AnimatorIK, NarrowedToTheHeadsPositionTheLookAtLeavesTheHeadAndSaysItTurnsNothing) {
    Transform* head = Bone(HumanBodyBones::Head);
    probe->lookTarget = head->position() + Vector3(5, 2, 3);
    probe->lookWeight = 1.0f;
    struct Case {
        const char* posed;
        uint32_t mask;
        bool turns;
    };
    // Turning the head doesn't move the head's own position, so a mask that needs only that
    // position can do without the look-at. An eye hangs below the head and moves with its turn, so
    // with the eye in the mask the head must be turned.
    const Case cases[] = {
        {"every bone", kAllBones, true},
        {"the head and the ball hand", BonesUpTo({HumanBodyBones::Head, HumanBodyBones::RightHand}), false},
        {"an eye below the head", BonesUpTo({HumanBodyBones::LeftEye}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.posed);
        animator->SetPosedBones(c.mask);
        world.Step();  // a fresh pose, then the look-at
        const float before = Vector3::Angle(head->forward(), probe->lookTarget - head->position());
        world.Step();
        const float after = Vector3::Angle(head->forward(), probe->lookTarget - head->position());
        EXPECT_EQ(probe->lookTurns, c.turns);
        if (c.turns) {
            EXPECT_NEAR(after, 0.0f, 0.5f);
        } else {
            EXPECT_GT(after, 1.0f) << "the head keeps its animated pose (" << before << " before)";
        }
    }
}

using MatchTarget = AnimTest;

TEST_F(MatchTarget, BringsTheBoneToTheTargetByTheEndOfTheWindow) {
    Animator* a = MakeAnimated();
    a->transform()->SetPosition({1, 0, 2});
    a->Play("Shoot");
    const Vector3 target(3, 9, 7);
    const Quaternion rot = Quaternion::Euler(0, 45, 0);
    MatchTargetWeightMask mask;
    mask.rotationWeight = 1.0f;
    // Called after Play, since a change of state ends a match. The object itself is moved so that
    // its hand reaches the target.
    a->MatchTarget(target, rot, HumanBodyBones::RightHand, mask, 0.1f, 0.8f);
    world.Step(3);  // before the window: nothing moves
    EXPECT_TRUE(Near(a->transform()->position(), {1, 0, 2}));
    world.Step(24);  // normalized 0.45: half the window
    const float midway = Vector3::Distance(a->GetBoneTransform(HumanBodyBones::RightHand)->position(), target);
    EXPECT_GT(midway, 0.5f);
    EXPECT_TRUE(a->isMatchingTarget());
    // 3 + 24 + 21 = 48 steps are 48 / 60 = 0.8 of the one-second state, where the window closes.
    world.Step(21);  // normalized 0.8
    EXPECT_FALSE(a->isMatchingTarget());
    EXPECT_TRUE(Near(a->GetBoneTransform(HumanBodyBones::RightHand)->position(), target, 2e-3f));
    EXPECT_NEAR(AngleDeg(a->GetBoneTransform(HumanBodyBones::RightHand)->rotation(), rot), 0.0f, 0.1f);
}

TEST_F(MatchTarget, MaskedAxesStayAndAStateChangeEndsTheMatch) {
    Animator* a = MakeAnimated();
    a->Play("Shoot");
    MatchTargetWeightMask mask;
    mask.positionXYZWeight = {1, 0, 1};
    a->MatchTarget({4, 50, 4}, Quaternion::identity(), HumanBodyBones::RightHand, mask, 0.0f, 0.5f);
    world.Step(30);  // the end of the window
    EXPECT_FALSE(a->isMatchingTarget());
    const Vector3 hand = a->GetBoneTransform(HumanBodyBones::RightHand)->position();
    EXPECT_NEAR(hand.x, 4.0f, 2e-3f);
    EXPECT_NEAR(hand.z, 4.0f, 2e-3f);
    // The y weight is 0, so the object stays on the ground although the target is 50 up.
    EXPECT_NEAR(a->transform()->position().y, 0.0f, 1e-5f);

    a->Play("Shoot");
    a->MatchTarget({-4, 0, -4}, Quaternion::identity(), HumanBodyBones::RightHand, mask, 0.5f, 0.9f);
    // Leaves the state before the window opens at 0.5, so the second match gets no chance to pull
    // the object.
    a->Play("Idle");
    world.Step(60);
    EXPECT_FALSE(a->isMatchingTarget());
    // Still on the positive side, where the first match left it; the dropped one would have drawn
    // it toward -4.
    EXPECT_GT(a->transform()->position().x, 0.0f);
}

}  // namespace
}  // namespace cs::test
