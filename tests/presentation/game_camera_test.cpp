/*
 * Checks the game camera against a real court by putting it into a state, advancing the simulated
 * frames and comparing the rig's pose, field of view and state with expected values. The fixture
 * builds a fresh world with two players for each test, and the tests then drive the camera
 * directly through its state and pan calls, or indirectly through shots, blocks, scores and misses
 * reported to the court manager. Checks made without a step in between prove that a change is
 * immediate; those after a timed step prove an eased or delayed one. Several tests run in phases,
 * so a later phase starts from the pose and flags the earlier one left.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "menus/RewardScreen.h"
#include "modes/GameState.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "players/Player.h"
#include "presentation/CameraShake.h"
#include "presentation/CameraUtilities.h"
#include "presentation/GameCamera.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/Basket.h"
#include "simulation/Court.h"
#include "simulation/CourtManager.h"
#include "support/CourtWorld.h"
#include "support/Pointer.h"

namespace cs::test {
namespace {

// Compares component by component, so eps bounds each axis and not the distance. The default suits
// eased poses, which only approach their target; callers pass 1e-3 or 1e-4 where the rig must be
// snapped or unmoved.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 0.05f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
float AngleBetween(const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b); }

// The real court with its camera rig, a main player on team 0 and a bot on team 1.
class GameCameraTest : public ::testing::Test {
protected:
    // The assertions are fatal, and a fatal failure in SetUp makes GoogleTest skip the test body,
    // so the tests use these pointers without checking them again.
    void SetUp() override {
        ASSERT_TRUE(world.ok());
        cam = GameCamera::i();
        ASSERT_NE(cam, nullptr);
        rules = CourtManager::i();
        main = world.SpawnPlayer({0, 0, 0}, 0, true);
        bot = world.SpawnPlayer({-20, 0, 10}, 1, false, 1001);
        ASSERT_TRUE(main && bot && rules);
        world.Step();
    }
    Transform* Rig() { return cam->transform(); }
    // Goes through the current court without a null check, so it can't be used once a test has
    // destroyed the court.
    Transform* View(const char* name) { return Court::current()->CameraView(name); }
    void Place(Player* p, Vector3 at) { p->transform()->SetPosition(at); }
    /// The follow pose a player at `at` settles on: the offset eased in, the rig eased onto it.
    static Vector3 SettledFollowPosition(Vector3 at, float offset, float mainHeight) {
        // The clamp applies after the offset is added: a player at x = 40 with offset 5 gives 45,
        // held to 39, while x = -20 with offset -5 gives -25 unchanged. The player's z never moves
        // the rig, which stays at -50; depth shows up in the pitch instead.
        return {std::clamp(at.x + offset, -39.0f, 39.0f), mainHeight, -50.0f};
    }

    // The pointers below are borrowed from this world and are valid only while it lives and their
    // objects have not been destroyed.
    CourtWorld world;
    GameCamera* cam = nullptr;
    CourtManager* rules = nullptr;
    Player* main = nullptr;
    Player* bot = nullptr;
};

TEST_F(GameCameraTest, FollowPoseSitsBehindThePlayerWithTheTeamOffsetAndDepthPitch) {
    struct Case {
        const char* name;
        Vector3 at;
        bool attacking;
        float offset, pitch;
    };
    const Case cases[] = {
        {"centre, defending", {0, 0, -25}, false, 0.0f, 16.0f},
        {"left of centre, defending", {-20, 0, 0}, false, -5.0f, 12.0f},
        {"far right, attacking, clamped", {40, 0, 25}, true, 5.0f, 8.0f},
        {"a little right, defending", {5, 0, 12.5f}, false, 2.5f, 10.0f},
    };
    cam->useAltView = false;
    const float mainHeight = View("Main")->position().y;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place(main, c.at);
        // The main player is on team 0, so making team 0 active means attacking and team 1
        // defending.
        rules->SetActiveTeamValue(c.attacking ? 0 : 1);
        cam->FollowingPlayer = main;
        cam->SetState(GameCamera::State::FollowingPlayer, false);
        // The cases share one world, so each starts from the offset and pose the last one settled
        // on. Eight seconds leave time to ease across the court, for example from x = -25 to x =
        // 39, before the tolerances apply.
        world.StepSeconds(8.0f);
        EXPECT_NEAR(cam->xOffset, c.offset, 0.05f);
        ExpectNear(Rig()->position(), SettledFollowPosition(c.at, c.offset, mainHeight));
        EXPECT_LT(AngleBetween(Rig()->rotation(), Quaternion::Euler(c.pitch, 0, 0)), 0.1f);
    }
}

TEST_F(GameCameraTest, AltViewTurnsTheMainAltViewASliceTowardThePlayer) {
    cam->useAltView = true;
    Place(main, {30, 0, 10});
    cam->FollowingPlayer = main;
    // The immediate flag puts the rig in place inside this call, which is why the pose is checked
    // without a step.
    cam->SetState(GameCamera::State::FollowingPlayer, true);
    Transform* alt = View("Main Alt");
    ExpectNear(Rig()->position(), alt->position(), 1e-3f);
    const Quaternion toward = Quaternion::LookRotation(Vector3(30, 0, 10) - alt->position());
    // The rotation goes 18% of the way from the view's own rotation to one facing the player, so
    // the player pulls the view round without being centred in it.
    EXPECT_LT(AngleBetween(Rig()->rotation(), Quaternion::Slerp(alt->rotation(), toward, 0.18f)), 0.05f);
}

TEST_F(GameCameraTest, ImmediateFollowSnapsAndEasedFollowZoomsOnlyWhenTheViewDiffers) {
    cam->useAltView = false;
    cam->defaultFOV = 28.0f;
    cam->SetFOV(42.0f);
    Place(main, {10, 0, 0});
    cam->FollowingPlayer = main;
    // An immediate change takes the field of view from 42 to 28 at once and starts no zoom.
    cam->SetState(GameCamera::State::FollowingPlayer, true);
    EXPECT_NEAR(Rig()->position().z, -50.0f, 1e-3f);
    EXPECT_FLOAT_EQ(cam->FieldOfView(), 28.0f);
    EXPECT_FALSE(CameraUtilities::zooming);

    cam->SetFOV(42.0f);
    // The same change without the flag starts a zoom: still above 30 after 0.3 s, and exactly 28
    // by 0.7 s, so the zoom must end on its target and not just approach it.
    cam->SetState(GameCamera::State::FollowingPlayer, false);
    EXPECT_TRUE(CameraUtilities::zooming);
    world.StepSeconds(0.3f);
    EXPECT_GT(cam->FieldOfView(), 30.0f);
    world.StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(cam->FieldOfView(), 28.0f);

    // Anchor and scripted states leave the field of view alone.
    cam->SetFOV(50.0f);
    cam->SetState(GameCamera::State::Action, false);
    cam->SetState(GameCamera::State::FollowTransform, true);
    EXPECT_FLOAT_EQ(cam->FieldOfView(), 50.0f);
}

// Both halves run 30 frames but expect one log line, so a message repeated per frame would fail.
// The state has to remain FollowingPlayer even though there is no pose to follow.
TEST_F(GameCameraTest, WithoutACourtOrItsAltViewTheRigHoldsItsPoseAndLogsOnce) {
    cam->FollowingPlayer = main;
    cam->useAltView = true;
    world.In([&] { Destroy(View("Main Alt")->gameObject()); });
    world.Step();
    const Vector3 before = Rig()->position();
    cam->SetState(GameCamera::State::FollowingPlayer, false);
    world.Step(30);
    ExpectNear(Rig()->position(), before, 1e-4f);
    EXPECT_EQ(world.log().CountContaining("\"Main Alt\""), 1);

    world.In([&] { Destroy(world.Find("Court")); });
    world.Step();
    ASSERT_EQ(Court::current(), nullptr);
    // With the alternative view off, the camera no longer needs the view destroyed above, so the
    // missing court is the only thing left to stop it.
    cam->useAltView = false;
    world.Step(30);
    ExpectNear(Rig()->position(), before, 1e-4f);
    EXPECT_EQ(world.log().CountContaining("no current court"), 1);
    EXPECT_EQ(cam->GetState(), GameCamera::State::FollowingPlayer);
}

TEST_F(GameCameraTest, DunksAreWatchedAlongTheCurvesAndABallLessDunkFallsBack) {
    Ball* ball = BallManager::i()->CreateBall({0, 5, 0});
    ball->Follow(main);
    world.Step();
    rules->Shoot(main, ball, ShotType::Dunk);
    EXPECT_EQ(cam->GetState(), GameCamera::State::FollowingPlayerWhileDunking);
    EXPECT_EQ(cam->FollowingBall.get(), ball);
    Vector3 pos;
    Quaternion rot;
    cam->FollowingPlayerWhileDunkingPosAndRot(main, ball, pos, rot);  // not dunking: the first keys
    ExpectNear(pos, main->HipsPosition() + Vector3(cam->xDunkCurvePos.Evaluate(0), cam->yDunkCurvePos.Evaluate(0),
                                                   cam->zDunkCurvePos.Evaluate(0)), 1e-3f);
    EXPECT_LT(AngleBetween(rot, Quaternion::Euler(cam->xDunkCurveRot.Evaluate(0), cam->yDunkCurveRot.Evaluate(0),
                                                  cam->zDunkCurveRot.Evaluate(0))), 1e-3f);
    // The court's dunk pose stays above the dunker's hips, in front, looking down a little: never
    // the floor-level view of an edge-on court.
    for (float t = 0.0f; t <= 1.0f; t += 0.125f) {
        SCOPED_TRACE(t);
        EXPECT_GT(cam->yDunkCurvePos.Evaluate(t), 0.5f);
        EXPECT_LT(cam->zDunkCurvePos.Evaluate(t), -20.0f);
        EXPECT_GT(cam->xDunkCurveRot.Evaluate(t), 0.0f);
        EXPECT_LT(cam->xDunkCurveRot.Evaluate(t), 15.0f);
    }

    // A block does not pull the camera off a dunk.
    rules->SetGameOn(true);
    rules->Block(bot, ball);
    EXPECT_EQ(cam->GetState(), GameCamera::State::FollowingPlayerWhileDunking);

    cam->FollowingBall = nullptr;
    world.Step();
    EXPECT_EQ(world.log().Count("following ball is null"), 1);
    EXPECT_EQ(cam->GetState(), GameCamera::State::FollowingPlayer);
    // Out of the dunk state, a block by the bot still must not hand the camera over from the main
    // player to the blocker.
    rules->Block(bot, ball);
    EXPECT_EQ(cam->FollowingPlayer.get(), main);
}

TEST_F(GameCameraTest, JumpShotsWatchTheBallUnlessTheAltViewOrFirstPersonSaysOtherwise) {
    Ball* ball = BallManager::i()->CreateBall({0, 5, 0});
    ball->Follow(main);
    world.Step();
    cam->useAltView = true;
    rules->Shoot(main, ball, ShotType::Jump);
    EXPECT_EQ(cam->GetState(), GameCamera::State::Idle);
    // A machine shot has no shooter, so this also checks that a null player gets through the shot
    // handling.
    rules->Shoot(nullptr, ball, ShotType::Machine);
    EXPECT_EQ(cam->GetState(), GameCamera::State::Idle);

    cam->firstPersonView = true;
    rules->Shoot(bot, ball, ShotType::Jump);  // a bot's shot in first person changes nothing
    EXPECT_EQ(cam->GetState(), GameCamera::State::Idle);

    cam->firstPersonView = false;
    cam->useAltView = false;
    const float startY = Rig()->position().y;
    rules->Shoot(main, ball, ShotType::Jump);
    EXPECT_EQ(cam->GetState(), GameCamera::State::FollowingBall);
    world.StepSeconds(6.0f);
    // Team 0 attacks the right basket: the rig slides to +0.35 of the width and keeps rising.
    const float side = main->TargetBasket()->RimEdgePosition().x > 0 ? 35.0f : -35.0f;
    EXPECT_NEAR(Rig()->position().x, side, 2.0f);
    EXPECT_GT(Rig()->position().y, startY);
    EXPECT_LT(AngleBetween(Rig()->rotation(), Quaternion::Euler(8, 0, 0)), 0.5f);
}

TEST_F(GameCameraTest, ReplayLooksFromItsViewAtTheBallAndAnAnchorAtSmoothing1000IsSatOnEveryFrame) {
    Ball* ball = BallManager::i()->CreateBall({20, 6, 4}, 1000);
    ASSERT_EQ(BallManager::i()->MainBall(), ball);
    cam->SetState(GameCamera::State::ReplayCamera, false);
    Transform* replay = View("Replay View");
    ExpectNear(Rig()->position(), replay->position(), 1e-3f);
    // The aim point takes the ball's x and z but lies at height 4, although the ball is at 6. The
    // pose is checked with no step after SetState, so this state takes its place at once even
    // without the immediate flag.
    ExpectNear(Rig()->forward(), (Vector3(20, 4, 4) - replay->position()).normalized(), 1e-3f);

    Transform* anchor = View("Arcade View");
    cam->FollowTransform = anchor;
    cam->smoothing = 1000.0f;
    cam->SetState(GameCamera::State::FollowTransform, false);
    world.Step();
    ExpectNear(Rig()->position(), anchor->position(), 1e-3f);
    ExpectNear(Rig()->forward(), anchor->forward(), 1e-3f);

    cam->FollowTransform = nullptr;  // the anchor is gone: logged, and the state drops to Idle
    world.Step();
    EXPECT_EQ(world.log().Count("follow transform is null"), 1);
    EXPECT_EQ(cam->GetState(), GameCamera::State::Idle);
}

TEST_F(GameCameraTest, BasketsAndMissesReturnToTheMainPlayerAfterTheirDelayTheFirstStoppingTheOther) {
    cam->useAltView = false;
    // Following the bot first makes the later return to the main player a visible change.
    cam->FollowingPlayer = bot;
    cam->SetState(GameCamera::State::FollowingPlayer, true);
    rules->SetGameOn(false);  // after the buzzer: nothing moves
    rules->Score(bot, nullptr, 2, ShotType::Jump);
    EXPECT_EQ(cam->GetState(), GameCamera::State::FollowingPlayer);

    rules->SetGameOn(true);
    rules->Score(bot, nullptr, 2, ShotType::Jump);
    rules->Miss(bot, nullptr, 2, ShotType::Jump);
    EXPECT_EQ(cam->GetState(), GameCamera::State::Idle);
    // The score and the miss each start a delayed return. The miss's is due first, and the count
    // of 0 at the end shows that it also stopped the score's, which could otherwise move the
    // camera again later.
    EXPECT_EQ(cam->RunningRoutineCount("FollowPlayerAfterSeconds"), 2);
    world.StepSeconds(0.25f);
    EXPECT_EQ(cam->GetState(), GameCamera::State::Idle);
    world.StepSeconds(0.2f);  // past the miss's 0.32..0.42 s
    EXPECT_EQ(cam->GetState(), GameCamera::State::FollowingPlayer);
    EXPECT_EQ(cam->FollowingPlayer.get(), main);
    EXPECT_EQ(cam->RunningRoutineCount("FollowPlayerAfterSeconds"), 0);
}

TEST_F(GameCameraTest, ShakeAddsAndDiesDown) {
    CameraShake* shake = cs::Camera::main()->GetComponent<CameraShake>();
    ASSERT_NE(shake, nullptr);
    // The magnitude is read before any frame runs, so the shake must register in the call itself;
    // the later readings, at 0.2 s and 3.2 s, follow its decay.
    cam->Shake(1.5f);
    EXPECT_GT(shake->magnitude, 1.0f);
    world.StepSeconds(0.2f);
    const float mid = shake->magnitude;
    EXPECT_LT(mid, 1.5f);
    world.StepSeconds(3.0f);
    EXPECT_LT(shake->magnitude, 0.01f);
}

// ---------------------------------------------------------------- scripted pans

TEST_F(GameCameraTest, FirstHotspotsGamePansOntoPlayAndATouchSkipsToTheFollowPose) {
    GameState::i()->GameType = GameType::Hotspots;
    cam->defaultFOV = 32.0f;
    cam->SetFOV(42.0f);
    Place(main, {10, 0, -5});
    cam->NewGame(true);
    EXPECT_FALSE(cam->useAltView);
    EXPECT_TRUE(cam->panningForNewGame);
    EXPECT_EQ(cam->GetState(), GameCamera::State::Action);
    world.StepSeconds(1.0f);
    EXPECT_EQ(cam->GetState(), GameCamera::State::Action);

    // The press and the release each get a frame of their own, so the camera can see the touch
    // begin and end.
    Pointer::Press({640, 360});
    world.Step();
    Pointer::Release({640, 360});
    world.Step();
    EXPECT_FALSE(cam->panningForNewGame);
    EXPECT_EQ(cam->GetState(), GameCamera::State::FollowingPlayer);
    EXPECT_EQ(cam->FollowingPlayer.get(), main);
    EXPECT_FLOAT_EQ(cam->FieldOfView(), 32.0f);
    EXPECT_NEAR(Rig()->position().z, -50.0f, 0.5f);
    EXPECT_FALSE(CameraUtilities::panning);
}

TEST_F(GameCameraTest, FirstArcadeGamePansToTheCentredPoseUnskippableAndStaysIdle) {
    GameState::i()->GameType = GameType::Arcade;
    Place(main, {20, 0, 0});
    const float mainHeight = View("Main")->position().y;
    cam->NewGame(true);
    // The touch is held for a full second of the pan, yet the state must still be Action
    // afterwards, unlike in the Hotspots pan.
    Pointer::Press({640, 360});
    world.StepSeconds(1.0f);
    Pointer::Release({640, 360});
    EXPECT_EQ(cam->GetState(), GameCamera::State::Action);
    world.StepSeconds(2.2f);
    EXPECT_EQ(cam->GetState(), GameCamera::State::Idle);
    EXPECT_FALSE(cam->panningForNewGame);
    // The player stands at x = 20, but the pan ends at x = 0: this mode settles on the middle of
    // the court and, as the next 30 frames confirm, doesn't start following.
    ExpectNear(Rig()->position(), {0, mainHeight, -50}, 0.1f);
    world.Step(30);
    EXPECT_EQ(cam->GetState(), GameCamera::State::Idle);
}

TEST_F(GameCameraTest, ARetryJumpsOntoPlayInTheSameFrame) {
    GameState::i()->GameType = GameType::Practice;
    cam->defaultFOV = 30.0f;
    cam->SetFOV(42.0f);
    Place(main, {-10, 0, 0});
    // No step follows, so the pose, state and field of view must all be set before NewGame
    // returns.
    cam->NewGame(false);
    EXPECT_FALSE(cam->panningForNewGame);
    EXPECT_EQ(cam->GetState(), GameCamera::State::FollowingPlayer);
    EXPECT_FLOAT_EQ(cam->FieldOfView(), 30.0f);
    EXPECT_NEAR(Rig()->position().z, -50.0f, 1e-3f);
}

TEST_F(GameCameraTest, EndOfGameZoomsTo36InOneAndAHalfRealSecondsWhilePaused) {
    cam->SetFOV(28.0f);
    // At this scale 1.55 s of real time is only 0.00155 s of game time, so the zoom can finish
    // only if it runs on unscaled time. Halfway, at 0.75 s, it should be midway between 28 and 36,
    // which is 32.
    Time::timeScale = 0.001f;
    cam->EndGame();
    EXPECT_EQ(cam->GetState(), GameCamera::State::Action);
    world.StepSeconds(0.75f);
    EXPECT_NEAR(cam->FieldOfView(), 32.0f, 0.3f);
    world.StepSeconds(0.8f);
    EXPECT_FLOAT_EQ(cam->FieldOfView(), 36.0f);
    EXPECT_EQ(cam->GetState(), GameCamera::State::Action);
    // The scale is static and not part of the fixture, so the test restores it. The checks above
    // are EXPECTs, which don't return on failure, so this line is still reached.
    Time::timeScale = 1.0f;
}

TEST_F(GameCameraTest, TitlePanWaitsThenEasesOntoTheTitleViewAndATapSkipsThere) {
    Transform* title = View("Title View");
    cam->PanForTitle();
    EXPECT_EQ(cam->GetState(), GameCamera::State::Action);
    // Two seconds fall inside the four-second wait, so the tap must work before the pan has begun
    // to move.
    world.StepSeconds(2.0f);
    world.Key(KeyCode::Space, true);
    world.Step();
    world.Key(KeyCode::Space, false);
    world.Step();
    EXPECT_EQ(cam->GetState(), GameCamera::State::Idle);
    ExpectNear(Rig()->position(), title->position(), 1e-3f);
    EXPECT_FLOAT_EQ(cam->FieldOfView(), 40.0f);
    EXPECT_FLOAT_EQ(cam->smoothing, 4.0f);
    world.StepSeconds(3.0f);  // the pan routine ended without moving
    ExpectNear(Rig()->position(), title->position(), 1e-3f);

    // Untouched: 4 s still, then 3 s of pan onto the view.
    Rig()->SetPosition({0, 50, -118});
    cam->PanForTitle();
    world.StepSeconds(3.9f);
    ExpectNear(Rig()->position(), {0, 50, -118}, 1e-3f);
    world.StepSeconds(1.5f);
    EXPECT_EQ(cam->GetState(), GameCamera::State::Action);
    EXPECT_GT((Rig()->position() - Vector3(0, 50, -118)).magnitude(), 1.0f);
    world.StepSeconds(1.7f);
    EXPECT_EQ(cam->GetState(), GameCamera::State::Idle);
    ExpectNear(Rig()->position(), title->position(), 1e-3f);
}

TEST_F(GameCameraTest, TheRewardWindowHoldsTheTitlePanAndATapWhileItIsUp) {
    RewardScreen* reward = world.In([] { return RewardScreen::i(); });  // the court's own window
    ASSERT_NE(reward, nullptr);
    world.In([&] { reward->Show(); });
    const Vector3 start = Rig()->position();
    cam->PanForTitle();
    // This is past the four-second wait, so without the reward window the rig would already be
    // moving.
    world.StepSeconds(4.5f);
    Pointer::Press({640, 360});
    world.StepSeconds(1.0f);
    Pointer::Release({640, 360});
    world.Step();
    EXPECT_EQ(cam->GetState(), GameCamera::State::Action);
    ExpectNear(Rig()->position(), start, 1e-3f);

    world.In([&] { reward->Hide(); });
    // Long enough for the three-second pan but not for another four-second wait, so hiding the
    // window must release the pan directly and not start the sequence over.
    world.StepSeconds(3.2f);
    EXPECT_EQ(cam->GetState(), GameCamera::State::Idle);
    ExpectNear(Rig()->position(), View("Title View")->position(), 1e-3f);
}

}  // namespace
}  // namespace cs::test
