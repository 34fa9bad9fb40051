/*
 * Checks how a rig gets its bones, how the recorder stores and replays poses, and what malformed
 * controllers and clips report. Rigs are built from nothing, completed from scene content, or
 * cloned with an existing player. The recorder test follows a fixed order: record, stop, start
 * playback, set a time, then step before reading the bones. The content tests parse JSON directly
 * and compare the error text, which carries the path to the offending entry.
 */
#include "AnimFixture.h"

namespace cs::test {
namespace {

using HumanoidRigTest = AnimTest;

TEST_F(HumanoidRigTest, BuildsEveryBoneInAHumanHierarchy) {
    Animator* a = MakeAnimated();
    HumanoidRig* rig = a->rig();
    for (int b = 0; b < kBoneCount; ++b) {
        const auto bone = static_cast<HumanBodyBones>(b);
        Transform* t = rig->GetBoneTransform(bone);
        ASSERT_NE(t, nullptr) << BoneName(bone);
        EXPECT_EQ(t->gameObject()->name(), BoneName(bone));
        // LastBone doubles as "no bone": as a parent it means that the bone hangs directly from
        // the animated object, and the name lookup below returns it for an unknown name.
        Transform* parent = BoneParent(bone) == HumanBodyBones::LastBone ? a->transform() : rig->GetBoneTransform(BoneParent(bone));
        EXPECT_EQ(t->parent(), parent) << BoneName(bone);
    }
    EXPECT_EQ(rig->GetBoneTransform(HumanBodyBones::LastBone), nullptr);
    // Standing: head on top, hands at the sides, feet on the ground.
    world.Step();
    const float h = rig->height;
    EXPECT_GT(rig->GetBoneTransform(HumanBodyBones::Head)->position().y, 0.8f * h);
    EXPECT_NEAR(rig->GetBoneTransform(HumanBodyBones::LeftFoot)->position().y, 0.02f * h, 1e-3f);
    EXPECT_LT(rig->GetBoneTransform(HumanBodyBones::LeftHand)->position().x, 0.0f);
    EXPECT_GT(rig->GetBoneTransform(HumanBodyBones::RightHand)->position().x, 0.0f);
    EXPECT_EQ(BoneFromName("RightFoot"), HumanBodyBones::RightFoot);
    EXPECT_EQ(BoneFromName("Tail"), HumanBodyBones::LastBone);
}

TEST_F(HumanoidRigTest, ContentRigsKeepTheirOwnBonesAndAttachParts) {
    ASSERT_TRUE(world.Load("AnimRig"));
    GameObject* player = world.Find("Player");
    auto* a = player->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->speed(), 0.5f);
    Transform* hips = a->GetBoneTransform(HumanBodyBones::Hips);
    EXPECT_EQ(hips, player->transform()->Find("Hips"));
    EXPECT_EQ(hips->localPosition(), Vector3(0, 1.5f, 0));
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Spine)->localPosition(), Vector3(0, 0.2f, 0));
    // The chest falls back to the default position for height 2, while hips and spine keep their
    // own values.
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Chest)->localPosition(), HumanoidRig::DefaultLocalPosition(HumanBodyBones::Chest, 2));
    Transform* head = a->GetBoneTransform(HumanBodyBones::Head);
    ASSERT_EQ(head->childCount(), 3);  // two eyes and the visual part
    // The part is instantiated under the head, hence the suffix in its name.
    Transform* part = head->Find("Head Part(Clone)");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->localPosition(), Vector3(0, 0.4f, 0));
    world.Step(20);
    EXPECT_EQ(hips->localPosition(), Vector3(0, 1.5f, 0));  // animation keeps the bind pose of unanimated bones
}

TEST_F(HumanoidRigTest, AnInstantiatedPlayerBringsItsBonesAndPartsOnce) {
    ASSERT_TRUE(world.Load("AnimRig"));
    world.Step();
    GameObject* copy = Instantiate(world.Find("Player"));
    auto* a = copy->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    Transform* head = a->GetBoneTransform(HumanBodyBones::Head);
    ASSERT_NE(head, nullptr);
    // The copy's animator must point at its own bones, not at those of the original.
    EXPECT_TRUE(head->IsChildOf(copy->transform()));
    // The copied head already has its eyes and its part; building them again on top would leave
    // more than 3 children.
    EXPECT_EQ(head->childCount(), 3);
    a->Play("Shoot");
    world.Step(30);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Shoot"));
    EXPECT_GT(AngleDeg(Offset(a, HumanBodyBones::RightUpperArm), Quaternion::identity()), 40.0f);
}

using AnimationRecorderTest = AnimTest;

TEST_F(AnimationRecorderTest, PlaysBackWhatItRecordedAtAnyTime) {
    Animator* a = MakeAnimated();
    EXPECT_EQ(a->recorderStartTime(), -1.0f);
    a->Play("Shoot");
    a->StartRecording(600);
    EXPECT_EQ(a->recorderMode(), AnimatorRecorderMode::Record);
    std::vector<Quaternion> arm;
    for (int i = 0; i < 40; ++i) {
        world.Step();
        arm.push_back(a->GetBoneTransform(HumanBodyBones::RightUpperArm)->localRotation());
        // Set after the step, so frame i holds the position from the round before: frame 10 was
        // taken at x = 0.1 * 9 = 0.9.
        a->transform()->SetPosition({0.1f * static_cast<float>(i), 0, 0});
    }
    a->StopRecording();
    EXPECT_FLOAT_EQ(a->recorderStartTime(), 0.0f);
    // Forty frames, the first at time 0, end at 39 / 60 = 0.65 s.
    EXPECT_NEAR(a->recorderStopTime(), 39.0f / 60.0f, 1e-4f);

    a->StartPlayback();
    EXPECT_EQ(a->recorderMode(), AnimatorRecorderMode::Playback);
    // playbackSpeed has not been set yet, and the step shows exactly this time: frame 10, not
    // frame 11.
    a->SetPlaybackTime(10.0f / 60.0f);
    world.Step();
    EXPECT_NEAR(AngleDeg(a->GetBoneTransform(HumanBodyBones::RightUpperArm)->localRotation(), arm[10]), 0.0f, 0.05f);
    EXPECT_NEAR(a->transform()->position().x, 0.9f, 1e-4f);  // where the root was when frame 10 was taken
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 40.0f / 60.0f, 1e-3f) << "the controller ran on";

    a->playbackSpeed = 0.3f;  // slow motion: the shown time runs at 0.3 of the frame time
    a->SetPlaybackTime(0.0f);
    // 100 steps of 0.3 / 60 s come to 0.5 s, which is frame 30. Another 100 would reach 1.0 s,
    // past the last frame at 0.65 s, so the time stops there.
    world.Step(100);
    EXPECT_NEAR(a->playbackTime(), 100 * 0.3f / 60.0f, 1e-4f);
    EXPECT_NEAR(AngleDeg(a->GetBoneTransform(HumanBodyBones::RightUpperArm)->localRotation(), arm[30]), 0.0f, 0.05f);
    world.Step(100);
    EXPECT_NEAR(a->playbackTime(), a->recorderStopTime(), 1e-6f);  // held at the end
    a->StopPlayback();
    world.Step();
    EXPECT_EQ(a->recorderMode(), AnimatorRecorderMode::Offline);
}

TEST_F(AnimationRecorderTest, KeepsOnlyTheLastFramesItWasSizedFor) {
    Animator* a = MakeAnimated();
    a->StartRecording(30);
    // 90 steps give frames 0 to 89 and 30 fit, so 60 to 89 remain. Their times still count from
    // the start of the recording: 60 / 60 = 1.0 s to 89 / 60, about 1.48 s.
    world.Step(90);
    a->StopRecording();
    EXPECT_NEAR(a->recorderStartTime(), 60.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(a->recorderStopTime(), 89.0f / 60.0f, 1e-4f);
    EXPECT_EQ(a->recorder().frameCount(), 30);
}

TEST(AnimatorControllerContent, MalformedControllersNameTheFileAndPath) {
    TestWorld world;
    struct Case {
        const char* json;
        const char* fragment;
    };
    // An exit time is enough for a state's own transition, but a transition from any state needs
    // conditions even with one. The bad parameter type is reported although the layer list is
    // empty too, so parameters are read first. The clip case matches only up to the colon, leaving
    // open how the failed load is worded.
    const Case cases[] = {
        {R"({"layers": []})", "c.json: /layers: a controller needs a list of layers"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]}]})",
         "/layers/0/states/0/transitions/0/to: no state 'B' in layer 'L'"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "A"}]}]}]})",
         "/layers/0/states/0/transitions/0: a transition needs conditions or an exit time"},
        {R"({"parameters": [{"name": "B", "type": "bool"}], "layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "A", "when": [["B", ">", 1]]}]}]}]})",
         "/when/0: 'B' is tested with \"true\" or \"false\""},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "A", "when": [["X"]]}]}]}]})",
         "/when/0: no parameter 'X'"},
        {R"({"parameters": [{"name": "S", "type": "string"}], "layers": []})", "/parameters/0/type: unknown value 'string' (expected float, int, bool, trigger)"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "clip": "clips/test/None.json"}]}]})",
         "/layers/0/states/0/clip: "},
        {R"({"layers": [{"name": "L", "states": [{"name": "A"}, {"name": "A"}]}]})", "state 'L.A' appears twice"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A"}], "anyState": [{"to": "A", "exitTime": 0.5}]}]})",
         "/layers/0/anyState/0: an any-state transition needs conditions"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "blendTree": {"parameter": "P", "children": []}}]}]})",
         "/layers/0/states/0/blendTree: blend parameter 'P' is not a float parameter"},
    };
    for (const Case& c : cases) {
        // A new context for each case, so no path from an earlier failure can show up in the
        // message.
        ReadContext ctx("c.json");
        try {
            AnimatorController::FromJson(Json::parse(c.json), ctx);
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST(AnimatorControllerContent, AMalformedClipFailsItsLoadWithItsPath) {
    TestWorld world;
    ReadContext ctx("clip.json");
    try {
        AnimationClip::FromJson(Json::parse(R"({"bones": {"Tail": {"rotation": [[0, 1, 2, 3]]}}})"), ctx);
        ADD_FAILURE();
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(), "clip.json: /bones/Tail: unknown bone 'Tail'");
    }
    // ctx is the one the first read threw out of, so the exact path expected here also requires
    // that /bones/Tail was taken off it again. A rotation key starts with its time; these are at 1
    // and 0, and the error names index 1, where the time goes back.
    try {
        AnimationClip::FromJson(Json::parse(R"({"bones": {"Head": {"rotation": [[1, 0, 0, 0], [0, 1, 2, 3]]}}})"), ctx);
        ADD_FAILURE();
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(), "clip.json: /bones/Head/rotation/1: keys must be in time order");
    }
}

}  // namespace
}  // namespace cs::test
