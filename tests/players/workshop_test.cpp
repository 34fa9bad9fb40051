/*
 * Loads the workshop scenes as they are opened on their own and plays in them with keys, clicks
 * and direct calls. The Workshop fixture gives each of its tests a fresh world with the player's
 * scene loaded and run for one second, so the managers and the main player are there when the test
 * body starts. Tests then change state through the shared managers, step the world so the change
 * takes effect, and read the result from the player, the ball, the camera or the log. The other
 * two scenes are loaded by tests without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "foundation/PrefsSandbox.h"
#include "menus/RewardScreen.h"
#include "menus/ScratchOffItem.h"
#include "modes/GameState.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "players/PlayerManager.h"
#include "presentation/AudioManager.h"
#include "presentation/GameCamera.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/BallRack.h"
#include "simulation/Court.h"
#include "simulation/CourtManager.h"
#include "support/TestWorld.h"
#include "support/UiClick.h"
#include "ui/CoinUI.h"
#include "ui/FlyingText.h"
#include "ui/FlyingTextManager.h"
#include "ui/ScoreUI.h"

namespace cs::test {
namespace {

class Workshop : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<TestWorld>(ContentDir());
        GameObject* audio = GameObject::Create("AudioManager");
        // The audio manager is made before the scene is loaded, so it must be kept across the load
        // or the scene would open without it.
        DontDestroyOnLoad(audio);
        audio->AddComponent<AudioManager>();
        ASSERT_TRUE(world->Load("Player Workshop"));
        world->StepSeconds(1.0f);
    }
    // Declared before the world so that it is destroyed after it: members go in reverse order, and
    // the world still runs inside the sandbox while it is torn down.
    PrefsSandbox sandbox;
    std::unique_ptr<TestWorld> world;
};

TEST_F(Workshop, TheSelectedCharacterStandsAloneOnTheLoadedCourtUnderTheControls) {
    ASSERT_TRUE(Court::current());
    EXPECT_EQ(GameState::i()->Players.size(), 1u);
    Player* p = GameState::i()->MainPlayer().get();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->id, 1000);
    EXPECT_EQ(Controller::i()->MainPlayer(), p);
    EXPECT_TRUE(Controller::i()->Visible());
    EXPECT_TRUE(CourtManager::i()->GameOn());
    // The bot is asked for by message, the same way a scene object would do it, and is in the
    // player list as soon as the call returns.
    SendMessage(world->Find("Workshop"), "AddBot");
    ASSERT_EQ(GameState::i()->Players.size(), 2u);
    Player* bot = GameState::i()->Players[1].get();
    EXPECT_TRUE(bot->computerControlled);
    EXPECT_EQ(bot->PlayerNum(), 2);
    // Which character the bot gets is left open; only the range is fixed, and it excludes the main
    // player's 1000.
    EXPECT_GE(bot->id, 1001);
    EXPECT_LE(bot->id, 1008);
}

// Opened on its own, as a developer opens it, the workshop brings every manager its game manager asks for.
TEST_F(Workshop, OpenedAloneItLogsNoMissingManager) {
    EXPECT_EQ(world->log().CountContaining("needs a device manager"), 0);
    EXPECT_EQ(world->log().CountContaining("There is no "), 0);
}

// The court workshop too, opened on its own.
TEST(CourtWorkshopScene, OpenedAloneItLogsNoMissingDeviceManager) {
    TestWorld world(ContentDir());
    ASSERT_TRUE(world.Load("Workshop"));
    world.StepSeconds(0.5f);
    EXPECT_EQ(world.log().CountContaining("needs a device manager"), 0);
}

// The add-bot sign on the far sideline, pressed as a desktop player clicks it: one bot per press.
TEST_F(Workshop, TheAddBotSignBringsInAnOpponentPerPress) {
    // The list starts with the main player alone, so the first press makes two players and the
    // second makes three.
    for (size_t expected : {2u, 3u}) {
        ASSERT_TRUE(ClickThrough(*world, "Workshop/Add Bot", "MainCamera"));
        ASSERT_EQ(GameState::i()->Players.size(), expected);
        Player* bot = GameState::i()->Players.back().get();
        EXPECT_TRUE(bot->computerControlled);
        EXPECT_EQ(bot->TeamNum(), 1);
        // Checked for both bots: the second one also carries "Opponent 1", so the number in the
        // name does not count the bots.
        EXPECT_NE(bot->gameObject()->name().find(" (Opponent 1)"), std::string::npos);
    }
}

TEST_F(Workshop, TheCameraFollowsThePlayerTheRackIsFullAndABasketFliesItsPointsToTheHeader) {
    Player* p = GameState::i()->MainPlayer().get();
    ASSERT_TRUE(p);
    GameCamera* cam = GameCamera::i();
    EXPECT_EQ(cam->GetState(), GameCamera::State::FollowingPlayer);
    EXPECT_EQ(cam->FollowingPlayer.get(), p);
    BallRack* rack = world->Find("Workshop Rack")->GetComponent<BallRack>();
    EXPECT_EQ(rack->VisibleBalls(), rack->MaxBalls());
    ASSERT_TRUE(ScoreUI::Exists());
    EXPECT_FALSE(ScoreUI::i()->textMesh->text().empty());
    EXPECT_TRUE(ScoreUI::i()->textMesh->GetComponent<Renderer>()->enabled());

    Ball* b = BallManager::i()->CreateBall(p->transform()->position() + Vector3{0, 3, 0}, 1000);
    b->Follow(p);
    // The camera is taken off the player first; otherwise the later check for FollowingPlayer
    // would pass even if the basket did nothing.
    cam->SetState(GameCamera::State::Idle, true);
    // The basket is reported directly, without a shot, so the 2 points looked for in the flying
    // text are known beforehand.
    CourtManager::i()->Score(p, b, 2, ShotType::Jump);
    world->Step();
    EXPECT_EQ(cam->GetState(), GameCamera::State::FollowingPlayer);
    const std::vector<FlyingText*> texts = FindObjectsOfType<FlyingText>();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const FlyingText* t) { return t->points == 2; }))
        << "a flying score text";
    // Together with the step above this passes the 1.9 s after which the ball is taken back; a
    // shorter wait would still find it active.
    world->StepSeconds(2.0f);
    EXPECT_FALSE(b->gameObject()->activeInHierarchy()) << "the ball went back 1.9 s after the basket";
}

TEST_F(Workshop, TheKeyboardRunsAndShootsThroughTheVirtualFingers) {
    Player* p = GameState::i()->MainPlayer().get();
    p->transform()->SetPosition({20.0f, 0.001f, 0.0f});
    world->Key(KeyCode::D, true);
    world->StepSeconds(0.5f);
    world->Key(KeyCode::D, false);
    // Leaves time to come to rest after the key is up, so the position read next and the ball made
    // there are not those of a running player.
    world->StepSeconds(0.5f);
    EXPECT_GT(p->transform()->position().x, 25.0f);

    Ball* b = BallManager::i()->CreateBall(p->transform()->position() + Vector3{0, 3, 0}, 1000);
    b->Follow(p);
    world->Step(2);
    // Moved only once the ball has had two steps to come to him, then turned to the basket so that
    // the shot starts from a known spot.
    p->transform()->SetPosition({34.0f, 0.001f, 4.0f});
    p->FaceTargetBasket();
    int scored = 0;
    Subscription s(CourtManager::scoreEvent, [&](Player*, Ball*, int, ShotType) { ++scored; });
    world->Key(KeyCode::K, true);
    // The length of the hold decides the release, and with it whether the ball goes in; the count
    // is 48 frames and not a round time.
    world->Step(48);
    world->Key(KeyCode::K, false);
    world->StepSeconds(4.0f);
    EXPECT_EQ(scored, 1);
}

TEST_F(Workshop, RunningIntoTheLooseBallPicksItUp) {
    Player* p = GameState::i()->MainPlayer().get();
    p->transform()->SetPosition({0.0f, 0.001f, 0.0f});
    world->Key(KeyCode::D, true);
    // Stops at the first frame with the ball in hand, and after 120 frames in any case, so a
    // missed pick-up fails the check instead of hanging.
    for (int i = 0; i < 120 && !p->HoldsBall(); ++i) world->Step();
    world->Key(KeyCode::D, false);
    EXPECT_TRUE(p->HoldsBall());
}

// A pooled ball the player was kept off, taken back into the pool meanwhile and handed out again
// later, is his to pick up: neither the player's pause nor the ball's outlives its time in the pool.
TEST_F(Workshop, APooledBallThePlayerWasKeptOffIsHisWhenItIsHandedOutAgain) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing; player and
        // ball are passed in.
        void (*keepOff)(Player*, Ball*);
        bool pauseEndsInThePool;  ///< the end of the pause reaches the ball while it waits there
    } cases[] = {
        {"the player's own pause (a landing)",
         [](Player* p, Ball*) { p->StartRoutine("DelayGrabbingBall", p->DelayGrabbingBall(0.5f)); }, true},
        {"the ball kept from every player (a basket)",
         [](Player*, Ball* b) { PlayerManager::i()->IgnoreBallCollisions(b, true); }, false},
    };
    Player* p = GameState::i()->MainPlayer().get();
    ASSERT_TRUE(p);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector3 at = p->transform()->position();
        // Made 12 units away from the player so that he cannot pick it up before he is kept off
        // it.
        Ball* ball = world->In([&] { return BallManager::i()->CreateBall(at + Vector3{0, 1, 12}); });
        ASSERT_TRUE(ball);
        world->In([&] { c.keepOff(p, ball); });
        world->Step();
        world->In([&] { BallManager::i()->DespawnBall(ball); });
        // Longer than the 0.5 s pause, so in the first case the pause runs out while the ball is
        // in the pool. The second case has no timer, which is why its collision state is not
        // checked here.
        world->StepSeconds(1.0f);
        if (c.pauseEndsInThePool) {
            EXPECT_FALSE(world->In([&] { return Physics::GetIgnoreCollision(p->characterController.get(), ball->TriggerCollider()); }));
        }
        Ball* again = world->In([&] { return BallManager::i()->CreateBall(at + Vector3{0, 1, 0}); });
        ASSERT_EQ(again, ball) << "the pool hands out the same ball";
        EXPECT_TRUE(world->StepUntil([&] { return p->holdingBall.get() == ball; }, 2.0f)) << "he cannot pick it up";
        // Leaves the player with empty hands and the ball back in the pool, as the next case
        // expects to find them.
        world->In([&] {
            p->DropBall(ball);
            BallManager::i()->DespawnBall(ball);
        });
        world->Step();
    }
}

TEST(UIWorkshopScene, TheCoinCounterShowsAndRewardWindowsFollowOneAnother) {
    PrefsSandbox sandbox;
    TestWorld world(ContentDir());
    ASSERT_TRUE(world.Load("UI Workshop"));
    world.StepSeconds(0.4f);
    RewardScreen* screen = RewardScreen::i();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->Visible());
    world.StepSeconds(0.3f);
    EXPECT_TRUE(CoinUI::i()->Visible());
    for (int window = 0; window < 2; ++window) {
        SCOPED_TRACE(window);
        // Waits for the rewards as well as the window, since the first scratch-off item is used
        // right after. The second pass shows that closing one window brings up another.
        ASSERT_TRUE(world.StepUntil([&] { return screen->Visible() && screen->RewardsPlaced(); }, 5.0f));
        world.In([&] {
            screen->Finished(screen->scratchOffItems[0].get());
            screen->ContinuePressed();
        });
        // The window must be seen gone before the next pass, or that pass would take the closing
        // window for a new one.
        ASSERT_TRUE(world.StepUntil([&] { return !screen->Visible(); }, 10.0f));
    }
    // The scene has no level screen: the counter shows no level and says nothing of it.
    EXPECT_EQ(world.log().CountContaining("LevelingScreen"), 0);
    // The HUD's header finds the dunk meter it shows and hides: the load and the windows log no error.
    EXPECT_EQ(world.log().ErrorCount(), 0) << (world.log().lines().empty() ? "" : world.log().lines().front().text);
}

}  // namespace
}  // namespace cs::test
