/*
 * Drives an animator frame by frame through a fixture controller and checks the states it enters,
 * the bone pose it writes and the animation events it sends. A test builds its animator, sets
 * parameters or calls Play, then steps the shared world, and only then reads back states, bones or
 * log lines. A frame is 1/60 s, so the step counts are exact times: 30 steps are half a second.
 * The expected numbers depend on clip lengths, fade times and thresholds held in the controller
 * asset, so a change there moves them. EventSink stands on the animated object as the receiver of
 * events.
 */
#include "AnimFixture.h"
#include "platform/content/Register.h"

namespace cs::test {

/// Counts the animation events that reach it.
class EventSink : public Behaviour {
    CS_COMPONENT(EventSink, Behaviour)
public:
    int steps = 0;
    int releases = 0;
    int lastArgument = 0;
    void OnStep() { ++steps; }
    void OnRelease(int arg) {
        ++releases;
        lastArgument = arg;
    }
    // An animation event names its method by string, so these names must match the ones in the
    // clips exactly. OnRelease takes the event's int argument, OnStep takes none.
    static void Messages(MessageMap<EventSink>& m) { m.On<&EventSink::OnStep>("OnStep").On<&EventSink::OnRelease>("OnRelease"); }
};
CS_REGISTER_COMPONENT(EventSink)

namespace {

using AnimatorStates = AnimTest;

TEST_F(AnimatorStates, StartsInTheDefaultStateWithFullPathHashes) {
    Animator* a = MakeAnimated();
    // No step has run yet: the default states are current as soon as the controller is set.
    const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Idle"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Idle"));
    EXPECT_TRUE(info.IsName("Base Layer.Idle"));
    EXPECT_TRUE(info.IsName("Idle"));
    // A short name matches alone, but once a layer is given it has to be the right one: layer 1
    // does not turn this Idle into its own.
    EXPECT_FALSE(info.IsName("Arms Layer.Idle"));
    EXPECT_TRUE(InState(a, 1, "Arms Layer.Wave"));
    EXPECT_EQ(a->GetLayerIndex("Blink"), 2);
    EXPECT_EQ(a->GetLayerIndex("Nope"), -1);
    // Play switches at once, without a step or a fade. The path starts with Dunks instead of the
    // layer's name, and the full-path hash is taken from that same string.
    a->Play("Dunks.Windmill");
    EXPECT_TRUE(InState(a, 0, "Dunks.Windmill"));
}

TEST_F(AnimatorStates, NormalizedTimeCountsPassesAtTheStepsTaken) {
    Animator* a = MakeAnimated();
    world.Step(30);  // half a second of a 2 s loop
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 2.0f);
    a->SetSpeed(2.0f);
    world.Step(60);
    // 60 frames at speed 2 advance 2 s, one whole pass of the loop: 0.25 + 1 = 1.25. The whole
    // part counts finished passes and is not wrapped away.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f, 1e-4f);
    a->Play("Dunks.Windmill");  // state speed 2 on a 1 s clip, animator speed 2
    world.Step(6);
    // Both speeds multiply: 6/60 s * 2 * 2 = 0.4 s of a 1 s clip. Play also starts the time again
    // from 0, or the earlier 1.25 would still be in the sum.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-4f);
}

TEST_F(AnimatorStates, EachConditionKindStartsItsTransition) {
    // One way into a state: set makes the condition true, unset makes it false again so that the
    // state can be left. A trigger needs no unset, since taking its transition clears it.
    struct Case {
        const char* what;
        std::function<void(Animator*)> set, unset;
        const char* state;
    };
    const Case cases[] = {
        {"float above", [](Animator* a) { a->SetFloat("Speed", 0.5f); }, [](Animator* a) { a->SetFloat("Speed", 0); },
         "Base Layer.Move Blend Tree"},
        {"int equal", [](Animator* a) { a->SetInteger("Count", 2); }, [](Animator* a) { a->SetInteger("Count", 3); },
         "Base Layer.Counted"},
        {"bool true", [](Animator* a) { a->SetBool("Flag", true); }, [](Animator* a) { a->SetBool("Flag", false); },
         "Base Layer.Flagged"},
        {"trigger", [](Animator* a) { a->SetTrigger("Go"); }, [](Animator*) {}, "Base Layer.Shoot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new animator for each case, so parameters set by the case before cannot start a
        // transition here.
        Animator* a = MakeAnimated();
        world.Step(3);
        EXPECT_TRUE(InState(a, 0, "Base Layer.Idle"));
        c.set(a);
        // During a fade the source still reads as the current state, so the check has to wait
        // until the fade is over.
        world.Step(10);
        EXPECT_TRUE(InState(a, 0, c.state));
        c.unset(a);
        world.Step(10);
        // Shoot is left at the end of its 1 s clip, not by a condition. Only 20 frames have passed
        // since the trigger, so it is still playing.
        if (std::string(c.what) != "trigger") {
            EXPECT_TRUE(InState(a, 0, "Base Layer.Idle"));
        }
    }
}

TEST_F(AnimatorStates, ATriggerIsConsumedByTheTransitionItStarts) {
    Animator* a = MakeAnimated();
    a->SetTrigger("Go");
    // GetBool also reads triggers: true while one is pending, false once a transition has taken
    // it.
    EXPECT_TRUE(a->GetBool("Go"));
    world.Step();
    EXPECT_TRUE(InState(a, 0, "Base Layer.Shoot"));
    EXPECT_FALSE(a->GetBool("Go"));
    // 90 frames: 60 for the clip and 15 for the fade back leave 15 to spare in Idle.
    world.StepSeconds(1.5f);  // the shot plays out and fades back
    EXPECT_TRUE(InState(a, 0, "Base Layer.Idle"));
    // A trigger still pending would start Shoot again from Idle, so Idle gets another second to
    // show that it does not.
    world.StepSeconds(1.0f);
    EXPECT_TRUE(InState(a, 0, "Base Layer.Idle")) << "the trigger fired a second time";
}

TEST_F(AnimatorStates, AOneShotLeavesAtItsExitTimeAndFadesBackToIdle) {
    Animator* a = MakeAnimated();
    a->Play("Shoot");
    world.Step(59);
    EXPECT_FALSE(a->IsInTransition(0));
    world.Step();  // normalized time reaches 1
    ASSERT_TRUE(a->IsInTransition(0));
    // The source stays the current state until the fade ends, and the destination is read through
    // the next state's info.
    EXPECT_TRUE(InState(a, 0, "Base Layer.Shoot"));
    EXPECT_EQ(a->GetNextAnimatorStateInfo(0).fullPathHash, Animator::StringToHash("Base Layer.Idle"));
    world.Step(14);
    EXPECT_TRUE(a->IsInTransition(0));
    world.Step();  // 0.25 s of fade
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(InState(a, 0, "Base Layer.Idle"));
    // Idle already runs while it fades in: 0.25 s of its 2 s loop is 0.125.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.125f, 1e-3f);
    EXPECT_EQ(a->GetNextAnimatorStateInfo(0).fullPathHash, 0);
}

TEST_F(AnimatorStates, LoopingStatesLeaveWhenTheirExitTimeIsCrossed) {
    Animator* a = MakeAnimated();
    // Starting at 0.6 is already past the first pass's exit time, so the state must not leave at
    // once. Its next chance is at 1.5, 0.9 of a pass later.
    a->Play("Dunks.Hang", 0, 0.6f);  // exit time 0.5 of each pass
    world.Step(20);
    EXPECT_TRUE(InState(a, 0, "Dunks.Hang"));
    world.Step(40);  // crosses 1.5
    EXPECT_TRUE(InState(a, 0, "Dunks.Windmill"));
}

TEST_F(AnimatorStates, OnlyAllowedSourcesInterruptARunningTransition) {
    Animator* a = MakeAnimated();
    // Speed alone starts the fade from Idle to the blend tree. The same value also meets a
    // condition on the tree's own transition, which is what tempts the animator to interrupt in
    // the next step.
    a->SetFloat("Speed", 1.8f);  // also passes the destination's transition to Counted
    world.Step();
    ASSERT_TRUE(a->IsInTransition(0));
    world.Step();  // the destination's transitions may not interrupt
    EXPECT_EQ(a->GetNextAnimatorStateInfo(0).fullPathHash, Animator::StringToHash("Base Layer.Move Blend Tree"));
    a->SetTrigger("Go");  // a transition of the source: interrupts
    world.Step();
    EXPECT_TRUE(InState(a, 0, "Base Layer.Shoot"));
    EXPECT_FALSE(a->GetBool("Go"));
}

TEST_F(AnimatorStates, CrossFadeTakesItsDurationAndStartsAtTheGivenTime) {
    Animator* a = MakeAnimated();
    // The fade length is in seconds, 15 frames here, while the last argument is a normalized start
    // time in the destination.
    a->CrossFade("Dunks.Windmill", 0.25f, 0, 0.1f);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_NEAR(a->GetNextAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-6f);
    world.Step(14);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(InState(a, 0, "Base Layer.Idle"));
    world.Step();
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(InState(a, 0, "Dunks.Windmill"));
    // The destination advances at its state speed of 2 during the fade: 0.1 + 0.25 s * 2 over a 1
    // s clip = 0.6.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f + 0.25f * 2.0f, 1e-3f);
    a->CrossFade("No Such State", 0.1f);
    EXPECT_TRUE(world.log().Contains("Animator: no state 'No Such State' to cross-fade to"));
    // An unknown state name only logs; the state that was playing goes on.
    EXPECT_TRUE(InState(a, 0, "Dunks.Windmill"));
}

TEST_F(AnimatorStates, MissingParametersWarnAndReadAsZero) {
    Animator* a = MakeAnimated();
    a->SetFloat("Nope", 1.0f);
    EXPECT_EQ(a->GetInteger("Nope"), 0);
    a->SetInteger("Speed", 3);  // a float parameter
    // The set and the get each warn, which makes two.
    EXPECT_EQ(world.log().CountContaining("parameter 'Nope' does not exist"), 2);
    EXPECT_TRUE(world.log().Contains("parameter 'Speed' has another type"));
    // The value of the wrong type was dropped, not converted: Speed keeps its 0.
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.0f);
}

using AnimatorPoses = AnimTest;

TEST_F(AnimatorPoses, BlendTreeWeightsFollowTheParameter) {
    auto c = LoadController("controllers/AnimTest.json");
    const AnimatorState& tree = c->layers[0].states[static_cast<size_t>(c->FindState(0, Animator::StringToHash("Move Blend Tree")))];
    struct Case {
        float speed;
        float w[3];
    };
    // Weights run linearly between neighbouring children and add up to 1: 0.25 gives 0.75 and
    // 0.25. Below the first threshold or above the last, the end child takes everything, as at -1
    // and 5.
    const Case cases[] = {{-1, {1, 0, 0}}, {0, {1, 0, 0}}, {0.25f, {0.75f, 0.25f, 0}}, {1, {0, 1, 0}},
                          {1.5f, {0, 0.5f, 0.5f}}, {5, {0, 0, 1}}};
    for (const Case& k : cases) {
        float w[3];
        tree.BlendWeights(k.speed, w);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(w[i], k.w[i]) << "speed " << k.speed << " child " << i;
    }
    // Walk holds the arm at -20 degrees, Run at -60: a quarter of the way gives -30.
    Animator* a = MakeAnimated();
    a->SetFloat("Speed", 0.25f);
    // Ten frames let the fade from Idle finish, so the pose and the length come from the tree
    // alone.
    world.Step(10);
    ASSERT_TRUE(InState(a, 0, "Base Layer.Move Blend Tree"));
    EXPECT_NEAR(AngleDeg(Offset(a, HumanBodyBones::RightUpperArm), Quaternion::identity()), 30.0f, 0.5f);
    // The tree's pass length mixes its children's: 0.75 * 1 s + 0.25 * 0.5 s.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).length, 0.875f, 1e-5f);
}

TEST_F(AnimatorPoses, LayerWeightBlendsOverTheLayersBelow) {
    Animator* a = MakeAnimated();
    a->SetFloat("Speed", 1.0f);  // base: Run, arm at -60
    world.Step(10);
    struct Case {
        float weight;
        float angle;
    };
    // The arms layer holds the arm at 90 degrees and mixes over the base's 60 by its weight: at
    // 0.5, 60 + 0.5 * 30 = 75. The left arm is posed by neither and has to stay at its bind
    // rotation.
    for (const Case& c : {Case{0, 60}, Case{0.5f, 75}, Case{1, 90}}) {
        a->SetLayerWeight(1, c.weight);
        world.Step();
        EXPECT_NEAR(AngleDeg(Offset(a, HumanBodyBones::RightUpperArm), Quaternion::identity()), c.angle, 0.5f)
            << "weight " << c.weight;
        EXPECT_NEAR(AngleDeg(Offset(a, HumanBodyBones::LeftUpperArm), Quaternion::identity()), 0.0f, 1e-3f);
    }
    // The layer's weight is still 1 from the last case, so it is the missing arm pose, not the
    // weight, that lets the 60 degrees back through.
    a->Play("Empty", 1);  // an empty arms state lets the base show through
    world.Step();
    EXPECT_NEAR(AngleDeg(Offset(a, HumanBodyBones::RightUpperArm), Quaternion::identity()), 60.0f, 0.5f);
}

TEST_F(AnimatorPoses, ClipCurvesDriveTheirFloatParameter) {
    Animator* a = MakeAnimated();
    a->Play("Shoot");
    world.Step(30);
    EXPECT_NEAR(a->GetFloat("RHWeight"), 1.0f, 1e-3f);
    world.Step(15);
    EXPECT_NEAR(a->GetFloat("RHWeight"), 0.5f, 0.02f);  // flat keys ease: 0.75 of the way is 0.84 of the drop
    a->Play("Idle");
    world.Step();
    // The parameter falls back to 0 once Idle plays instead of keeping the curve's last value.
    EXPECT_FLOAT_EQ(a->GetFloat("RHWeight"), 0.0f);
}

TEST_F(AnimatorPoses, PositionsScaleWithTheRigAndScalesOnlyTouchAnimatedBones) {
    Animator* a = MakeAnimated();
    Transform* head = a->GetBoneTransform(HumanBodyBones::Head);
    head->SetLocalScale({2, 2, 2});  // big heads
    a->Play("Shoot");
    world.Step(30);
    const float rise = a->GetBoneTransform(HumanBodyBones::Hips)->localPosition().y -
                       a->rig()->bindPosition(HumanBodyBones::Hips).y;
    // Clip positions are fractions of the rig's height, so a rig twice as tall rises twice as far.
    EXPECT_NEAR(rise, 0.1f * a->rig()->height, 1e-3f);
    EXPECT_EQ(head->localScale(), Vector3(2, 2, 2));
    a->SetBool("Flag", true);  // blinks
    world.Step(6);
    EXPECT_LT(a->GetBoneTransform(HumanBodyBones::LeftEye)->localScale().y, 0.5f);
}

// An animator narrowed to some bones poses them exactly as a full one does, still drives its curve
// parameters, and leaves the other bones as they were.
TEST_F(AnimatorPoses, NarrowedToSomeBonesItPosesThemAsInTheFullPoseAndLeavesTheRest) {
    Animator* full = MakeAnimated("controllers/AnimTest.json", "Full");
    Animator* narrow = MakeAnimated("controllers/AnimTest.json", "Narrow");
    // The mask holds the hand and its parents up to the hips. The hand's world position depends on
    // all of them, so leaving one out would put it somewhere else.
    const uint32_t posed = BonesUpTo({HumanBodyBones::RightHand});
    narrow->SetPosedBones(posed);
    EXPECT_EQ(posed, BoneBit(HumanBodyBones::RightHand) | BoneBit(HumanBodyBones::RightLowerArm) |
                         BoneBit(HumanBodyBones::RightUpperArm) | BoneBit(HumanBodyBones::Chest) |
                         BoneBit(HumanBodyBones::Spine) | BoneBit(HumanBodyBones::Hips));
    for (Animator* a : {full, narrow}) {
        a->SetFloat("Speed", 0.25f);
        a->SetBool("Flag", true);  // blinks
        a->SetLayerWeight(1, 0.5f);
        a->Play("Shoot");
    }
    world.Step(36);
    EXPECT_EQ(narrow->GetFloat("RHWeight"), full->GetFloat("RHWeight"));
    // Without this, two parameters stuck at 0 would pass the comparison above.
    EXPECT_GT(full->GetFloat("RHWeight"), 0.0f);
    for (int b = 0; b < kBoneCount; ++b) {
        const auto bone = static_cast<HumanBodyBones>(b);
        SCOPED_TRACE(BoneName(bone));
        const Transform* n = narrow->GetBoneTransform(bone);
        if (posed & BoneBit(bone)) {
            const Transform* f = full->GetBoneTransform(bone);
            // World positions can be compared directly only because both models stand at the same
            // place.
            EXPECT_EQ(n->position(), f->position());
            EXPECT_EQ(n->localRotation(), f->localRotation());
        } else {
            EXPECT_EQ(n->localRotation(), narrow->rig()->bindRotation(bone));
            EXPECT_EQ(n->localScale(), narrow->rig()->bindScale(bone));
        }
    }
    // These two show that the full animator really moved away from the bind pose; otherwise the
    // comparisons in the loop would prove nothing.
    EXPECT_LT(full->GetBoneTransform(HumanBodyBones::LeftEye)->localScale().y, 0.9f);  // the full one blinks
    EXPECT_GT(full->GetBoneTransform(HumanBodyBones::Hips)->position().y, narrow->rig()->bindPosition(HumanBodyBones::Hips).y);
}

using AnimatorEvents = AnimTest;

TEST_F(AnimatorEvents, AnEventCallsItsMethodOncePerPass) {
    Animator* a = MakeAnimated();
    auto* sink = a->gameObject()->AddComponent<EventSink>();
    world.Step(59);
    EXPECT_EQ(sink->steps, 0);
    world.Step();  // 1 s: the event of the 2 s loop
    EXPECT_EQ(sink->steps, 1);
    world.StepSeconds(5.0f);  // passes 2, 3 and 4 cross 3 s, 5 s
    EXPECT_EQ(sink->steps, 3);
    // One frame now covers 240/60 = 4 s, two passes of the 2 s loop, so two frames bring four
    // calls.
    a->SetSpeed(240.0f);  // two passes in one frame call twice
    world.Step(2);
    EXPECT_EQ(sink->steps, 3 + 4);
}

TEST_F(AnimatorEvents, AtAnyFiniteSpeedAFrameFiresAFewPassesAndTheTimeStaysFinite) {
    Animator* a = MakeAnimated();
    auto* sink = a->gameObject()->AddComponent<EventSink>();
    // The first speed gives 2^31 / 60 / 2, about 17.9 million passes a frame, just above 2^24. A
    // loop that counted passes one by one in a float would never end there. The other two are near
    // the float limit, forwards and backwards.
    for (float speed : {2147483648.0f, 3.0e38f, -3.0e38f}) {
        a->SetSpeed(speed);
        const int before = sink->steps;
        world.Step(3);  // past 2^24 passes, adding one pass to a float changes nothing
        // Passes beyond a few are skipped: three frames may bring at most 15 calls, however many
        // passes they cover.
        EXPECT_LE(sink->steps - before, 3 * 5) << speed;
        EXPECT_TRUE(std::isfinite(a->GetCurrentAnimatorStateInfo(0).normalizedTime)) << speed;
    }
}

TEST_F(AnimatorEvents, EventsPassTheirArgumentAndWarnWithoutReceiver) {
    Animator* a = MakeAnimated();
    a->Play("Shoot");
    world.Step(40);
    EXPECT_TRUE(world.log().Contains("AnimationEvent 'OnRelease' has no receiver"));
    auto* sink = a->gameObject()->AddComponent<EventSink>();
    // Playing the current state again restarts it from 0, so the event is crossed a second time,
    // now with a receiver. The following 2 s also cover the return to Idle, and the count must
    // still be one.
    a->Play("Shoot");
    world.StepSeconds(2.0f);
    EXPECT_EQ(sink->releases, 1);
    EXPECT_EQ(sink->lastArgument, 3);
}

TEST_F(AnimatorEvents, DisabledAnimatorsDoNotStep) {
    Animator* a = MakeAnimated();
    world.Step(6);
    const float t = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
    a->SetEnabled(false);
    world.Step(6);
    // Disabling freezes the time where it is, and enabling lets it run on from there.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
    a->SetEnabled(true);
    world.Step(6);
    EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
}

}  // namespace
}  // namespace cs::test
