// The stand-alone scene controllers and bookkeeping no shipped scene carries: bonuses, the replay
// recorder, the opening logo scene, the stand-alone versus scene and the auto-launcher.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/CloudPrefs.h"
#include "foundation/PrefsSandbox.h"
#include "modes/AutoLauncher.h"
#include "modes/BonusManager.h"
#include "modes/GameState.h"
#include "modes/IntroManager.h"
#include "modes/ReplayManager.h"
#include "modes/VSManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Screen.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Camera.h"
#include "platform/services/ScriptedSignIn.h"
#include "platform/services/Services.h"
#include "players/CharacterManager.h"
#include "players/Player.h"
#include "support/PlayerWorld.h"
#include "support/TestWorld.h"
#include "ui/Fader.h"

namespace cs::test {
namespace {

// Entries stay in the order their names were first added. The second "Swish" finds the first entry
// and raises it from 50 to 75 in place, so "Bank" keeps index 1 and the lower-case "swish" is
// appended at index 2.
TEST(Bonuses, AmountsAddUpUnderTheExactNameAndResetEmptiesTheList) {
    TestWorld world;
    BonusManager* bonuses = GameObject::Create("Bonuses")->AddComponent<BonusManager>();
    EXPECT_EQ(BonusManager::i(), bonuses);
    EXPECT_TRUE(bonuses->Bonuses().empty());
    bonuses->AddBonus("Swish", 50);
    bonuses->AddBonus("Bank", 10);
    bonuses->AddBonus("Swish", 25);
    bonuses->AddBonus("swish", 5);
    // Four calls leave three entries. The assert stops the test here on a different count, before
    // the indexes below are read from a list that may be too short.
    ASSERT_EQ(bonuses->Bonuses().size(), 3u);
    EXPECT_EQ(bonuses->Bonuses()[0].name, "Swish");
    EXPECT_EQ(bonuses->Bonuses()[0].amount, 75);
    EXPECT_EQ(bonuses->Bonuses()[1].amount, 10);
    EXPECT_EQ(bonuses->Bonuses()[2].name, "swish") << "a name that differs in case is a bonus of its own";
    EXPECT_EQ(bonuses->Bonuses()[2].amount, 5);
    bonuses->Reset();
    EXPECT_TRUE(bonuses->Bonuses().empty());
}

// Recording and availability are separate flags: starting sets the first, and only closing a
// recording sets the second. A stop with nothing running must therefore leave both false, or a
// playback would be offered with nothing behind it.
TEST(Replay, StoppingWithoutARecordingChangesNothingAndRestartingKeepsTheLastOne) {
    TestWorld world;
    ReplayManager* replay = GameObject::Create("Replay")->AddComponent<ReplayManager>();
    EXPECT_FALSE(replay->IsRecording() || replay->IsRecordingAvailable() || replay->PlayingBack());
    replay->StopRecording();
    EXPECT_FALSE(replay->IsRecording());
    EXPECT_FALSE(replay->IsRecordingAvailable());
    replay->StartRecording();
    EXPECT_TRUE(replay->IsRecording());
    EXPECT_FALSE(replay->IsRecordingAvailable());
    // Starting while already recording closes the running take and opens a new one, so for once
    // both flags are true together.
    replay->StartRecording();
    EXPECT_TRUE(replay->IsRecording());
    EXPECT_TRUE(replay->IsRecordingAvailable()) << "the running recording was closed first";
    replay->StopRecording();
    EXPECT_FALSE(replay->IsRecording());
    EXPECT_TRUE(replay->IsRecordingAvailable());
}

// A recorder holding 2 s (less than the 4 s a playback looks back) plays from its start to its stop
// at 0.3 speed: about 6.7 s, with every player's animator in playback meanwhile.
TEST(Replay, APlaybackShorterThanFourSecondsRunsTheWholeRecordingInSlowMotion) {
    PlayerWorld world;
    ASSERT_TRUE(world.ok());
    Player* main = CharacterManager::i()->InstantiatePlayer(1002);
    // The second player shows that a playback drives every registered player, not just the main
    // one.
    Player* other = CharacterManager::i()->InstantiatePlayer(1003);
    GameState::i()->AddPlayer(main, true);
    GameState::i()->AddPlayer(other, false);
    world.Step();
    // The animators are recorded directly, before any ReplayManager exists. Playback therefore has
    // to work from what the animators hold, not from an earlier StartRecording on the manager.
    for (Player* p : {main, other}) p->animator->StartRecording(1000);
    world.StepSeconds(2.0f);
    for (Player* p : {main, other}) p->animator->StopRecording();
    Animator* anim = main->animator.get();
    // The later times are worked out from the recorder's own start and stop, because stepping in
    // whole frames makes the length only roughly 2 s.
    const float start = anim->recorderStartTime(), stop = anim->recorderStopTime();
    ASSERT_NEAR(stop - start, 2.0f, 0.1f);

    ReplayManager* replay = GameObject::Create("Replay")->AddComponent<ReplayManager>();
    // No step lies between this call and the checks after it, so Playback must switch the
    // animators over and set their time before it returns the handle.
    RoutineHandle playback = replay->Playback();
    EXPECT_TRUE(replay->PlayingBack());
    EXPECT_EQ(anim->recorderMode(), AnimatorRecorderMode::Playback);
    EXPECT_EQ(other->animator->recorderMode(), AnimatorRecorderMode::Playback);
    // Four seconds back from the stop would fall about 2 s before the recording began, so the
    // playback time is held at the start.
    EXPECT_NEAR(anim->playbackTime(), start, 0.02f);
    world.StepSeconds(3.0f);
    EXPECT_NEAR(anim->playbackTime(), start + 0.9f, 0.05f) << "0.3 s of recording per second";
    EXPECT_FLOAT_EQ(other->animator->playbackTime(), anim->playbackTime());
    // A 2 s recording at 0.3 speed lasts 2 / 0.3 = 6.67 s. With 3 s already stepped, the next step
    // of about 3.47 s stops 0.2 s short of the end, and the 0.4 s after it lands 0.2 s past it.
    const float expected = (stop - start) / 0.3f;
    world.StepSeconds(expected - 3.0f - 0.2f);
    EXPECT_TRUE(replay->PlayingBack());
    EXPECT_FALSE(playback.done());
    world.StepSeconds(0.4f);
    EXPECT_FALSE(replay->PlayingBack());
    EXPECT_TRUE(playback.done()) << "the handle ends with the playback";
    EXPECT_NE(anim->recorderMode(), AnimatorRecorderMode::Playback);
    EXPECT_NE(other->animator->recorderMode(), AnimatorRecorderMode::Playback);
}

// The opening logo scene: sign-in and landscape at creation, "FirstRunOfSession" 0, then "Hangar"
// after the 4 s logo (or a tap), 0.5 s and the fade.
class Intro : public ::testing::Test {
protected:
    // Builds the scene in the order the intro needs: the sign-in service and the held orientation
    // are in place before IntroManager is added, because it acts on both at creation. The logo
    // reference is set only afterwards, so it is there from the first step on.
    IntroManager* Open(ScreenOrientation held) {
        world.In([&] {
            auto s = std::make_unique<ScriptedSignIn>();
            // The plain pointer is taken before the move hands ownership to Services. It only
            // observes, and the next Open replaces it.
            signIn = s.get();
            Services::Get().SetSignIn(std::move(s));
            Screen::orientation = held;
        });
        world.Load("Plain");
        // Starts at 1 so that a 0 read later can only have been written by the intro.
        CloudPrefs::SetInt("FirstRunOfSession", 1);
        GameObject* logo = GameObject::Create("Logo");
        logo->AddComponent<MeshRenderer>();
        GameObject* black = GameObject::Create("Fader");
        black->AddComponent<MeshFilter>();
        fader = black->AddComponent<Fader>();
        fader->quad = black->AddComponent<MeshRenderer>();
        IntroManager* intro = GameObject::Create("Intro")->AddComponent<IntroManager>();
        intro->logoTrans = logo->transform();
        return intro;
    }
    bool InHangar() { return world.Find("Hangar Marker") != nullptr; }

    // Declared before the world, so it is built first and destroyed last, and covers the world's
    // whole life.
    PrefsSandbox sandbox;
    TestWorld world;
    ScriptedSignIn* signIn = nullptr;
    Fader* fader = nullptr;
};

// Both portrait holds turn to LandscapeLeft, while a device already in LandscapeRight keeps its
// side.
TEST_F(Intro, ThePortraitDeviceTurnsToLandscapeAndSignInStartsAtCreation) {
    struct Case {
        ScreenOrientation held, after;
    } cases[] = {{ScreenOrientation::Portrait, ScreenOrientation::LandscapeLeft},
                 {ScreenOrientation::PortraitUpsideDown, ScreenOrientation::LandscapeLeft},
                 {ScreenOrientation::LandscapeRight, ScreenOrientation::LandscapeRight}};
    for (const Case& c : cases) {
        // Nothing is stepped after Open, so the checks see only what creation did. Each Open
        // installs a fresh ScriptedSignIn, which is why the expected count is 1 in every round and
        // does not add up.
        Open(c.held);
        EXPECT_EQ(signIn->authenticateCalls, 1);
        EXPECT_EQ(world.In([] { return ScreenOrientation(Screen::orientation); }), c.after) << int(c.held);
    }
}

// The checks fall at about 1.1, 3.9, 4.4, 5.25 and 6.15 s. The logo ends at 4 s, the fade starts
// at 4.5 s and ends at 6 s, so 5.25 s is 0.75 s into a 1.5 s fade, half black.
TEST_F(Intro, TheLogoRunsFourSecondsThenHalfASecondBeforeTheTitle) {
    IntroManager* intro = Open(ScreenOrientation::LandscapeLeft);
    world.Step();
    EXPECT_EQ(CloudPrefs::GetInt("FirstRunOfSession", -1), 0);
    EXPECT_TRUE(intro->animating);
    Renderer* logo = intro->logoTrans->GetComponent<Renderer>();
    EXPECT_FALSE(logo->enabled()) << "hidden for the first second";
    world.StepSeconds(1.1f);
    EXPECT_TRUE(logo->enabled());
    world.StepSeconds(2.8f);
    EXPECT_TRUE(intro->animating);
    EXPECT_FALSE(InHangar());
    world.StepSeconds(0.5f);
    EXPECT_FALSE(intro->animating);
    EXPECT_FALSE(InHangar());
    EXPECT_FLOAT_EQ(fader->BlackOverlay(), 0.0f) << "half a second before the fade";
    world.StepSeconds(0.85f);
    EXPECT_NEAR(fader->BlackOverlay(), 0.5f, 0.2f) << "halfway through the 1.5 s fade";
    EXPECT_FALSE(InHangar());
    world.StepSeconds(0.9f);
    EXPECT_TRUE(InHangar());
}

TEST_F(Intro, ATapOnTheFirstFrameSkipsTheLogoTimeButNotTheHalfSecond) {
    Open(ScreenOrientation::LandscapeLeft);
    // A quick tap from the scene's first frame: the button held for three frames.
    world.In([] { InputFeed::MouseButton(0, true); });
    world.Step(3);
    world.In([] { InputFeed::MouseButton(0, false); });
    // With the logo skipped, 0.5 s of waiting and 1.5 s of fade remain, about 2 s. At 1.85 s the
    // overlay is near (1.85 - 0.5) / 1.5 = 0.9, and 0.3 s more passes the end.
    world.StepSeconds(1.85f);
    EXPECT_FALSE(InHangar()) << "the half second and the fade still run";
    EXPECT_GT(fader->BlackOverlay(), 0.8f);
    world.StepSeconds(0.3f);
    EXPECT_TRUE(InHangar());
}

// The stand-alone versus scene pans for 3 s (or until a tap or key) and then loads "Game", a scene
// this build does not ship: the load fails once, loudly, as a fatal content error naming it.
TEST(VersusScene, ThePanLeadsToTheGameSceneAndAMissingSceneIsAFatalErrorOnce) {
    struct Case {
        const char* what;
        KeyCode key;
        float seconds;
    } cases[] = {{"the pan's end", KeyCode::None, 3.0f}, {"a key", KeyCode::Space, 0.1f}};
    for (const Case& c : cases) {
        // Each case gets its own world, so the fatal error and the log count start empty.
        TestWorld world;
        world.Load("Plain");
        Camera* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
        cam->gameObject()->SetTag("MainCamera");
        VSManager* vs = GameObject::Create("VS")->AddComponent<VSManager>();
        vs->cameraTransforms = {GameObject::Create("From")->transform(), GameObject::Create("To")->transform()};
        // The two camera poses lie 10 units apart, which gives the pan a distance to cover.
        vs->cameraTransforms[1]->SetPosition({0, 10, 0});
        world.Step();
        EXPECT_FLOAT_EQ(cam->fieldOfView, 45.0f);
        if (c.key != KeyCode::None) world.Key(c.key, true);
        // Only the pan case enters here: it stops at 2.9 s to show that nothing loads early. For
        // the key case the seconds merely choose this branch, and the 0.2 s below is all the time
        // it gets.
        if (c.seconds > 1.0f) {
            world.StepSeconds(c.seconds - 0.1f);
            EXPECT_TRUE(world.engine().fatalError().empty()) << c.what;
        }
        world.StepSeconds(0.2f);
        EXPECT_NE(world.engine().fatalError().find("scenes/Game.json: /: no such file"), std::string::npos)
            << c.what << ": " << world.engine().fatalError();
        // In the key case this brings the total to 3.2 s, past the moment the pan would have ended
        // by itself, so a second load from the pan would show up in the count.
        world.StepSeconds(3.0f);
        EXPECT_EQ(world.log().CountContaining("Game.json"), 1) << c.what << ": one load, not one per routine";
    }
}

TEST(AutoLaunch, TheGameTypeIsSavedAndTheCourtSceneLoads) {
    PrefsSandbox sandbox;
    TestWorld world;
    world.Load("Plain");
    AutoLauncher* launcher = GameObject::Create("Launcher")->AddComponent<AutoLauncher>();
    // Set after the component is added but before the first step, so the launcher has to read it
    // once frames run, not at creation.
    launcher->gameType = GameType::Hotspots;
    world.Step(2);
    // The -1 default tells a value that was never saved apart from a saved game type.
    EXPECT_EQ(CloudPrefs::GetInt("GameType", -1), static_cast<int>(GameType::Hotspots));
    EXPECT_TRUE(world.Find("Court Base Marker"));
    EXPECT_TRUE(world.engine().fatalError().empty()) << world.engine().fatalError();
}

}  // namespace
}  // namespace cs::test
