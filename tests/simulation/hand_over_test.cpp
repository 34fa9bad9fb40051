/*
 * Follows the hand-over after a basket, from the locking of the players until the other team has
 * the ball and everyone is free again. FirstBasket plays a game between bots up to its first
 * score, which starts a hand-over by itself; the one-on-one test sets up its players and ball by
 * hand and starts one directly. The last test stops the hand-over at four different steps, by
 * ending or resetting the game. CourtManager's HandingOver tells the tests whether one is running,
 * and they step the game while they poll it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "platform/physics/Physics.h"
#include "players/Bot.h"
#include "players/Player.h"
#include "players/PlayerAgent.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/Court.h"
#include "simulation/CourtManager.h"
#include "support/ArcadeGame.h"
#include "support/PlayerWorld.h"

namespace cs::test {
namespace {

/// An arcade game between four bots, played up to its first basket.
struct FirstBasket {
    // Must stay above game, whose initialiser reads the engine and frame time from it; members are
    // built in the order they are declared.
    PlayerWorld world{3};
    ArcadeGame game{world.engine(), world.frameDelta};
    Player* scorer = nullptr;
    // Held as a member because its handler captures this. Being declared last, it is destroyed
    // first, ahead of the game and the world.
    Subscription score;

    bool Reach() {
        // Subscribed before the game starts, so the first basket cannot be missed.
        score = Subscription(CourtManager::scoreEvent, [this](Player* p, Ball*, int, ShotType) { scorer = p; });
        game.Start(true);
        // Stops on the very step that scores, which leaves the caller at the start of the
        // hand-over. The cap is 3600 steps, a minute at 60 frames a second.
        for (int i = 0; i < 60 * 60 && !scorer; ++i) game.Step(1);
        return scorer != nullptr;
    }
    std::vector<Player*> Players() const {
        std::vector<Player*> out;
        for (const Ref<Player>& r : GameState::i()->Players) out.push_back(r.get());
        return out;
    }
    static bool Locked(const Player* p) { return p->GetPlayerAgent()->Locked(); }
    static Ball* MainBall() { return BallManager::i()->MainBall(); }
};

TEST(HandOver, AfterABasketTheOtherTeamGetsTheBallInItsBackcourtAndEveryoneIsReleased) {
    FirstBasket g;
    ASSERT_TRUE(g.Reach());
    const int receiving = g.scorer->TeamNum() == 0 ? 1 : 0;
    CourtManager* court = CourtManager::i();
    // Right after the score the players are already locked and their bots paused.
    for (Player* p : g.Players()) {
        EXPECT_TRUE(FirstBasket::Locked(p));
        EXPECT_FALSE(p->GetComponent<Bot>()->IsThinking());
    }
    float took = 0.0f;
    // The 10 s cap keeps a stuck hand-over from hanging the test. The fixed parts come to 1 + 4.2
    // + 1.1 = 6.3 s, so the limit of 8 leaves 1.7 s for the landing.
    while (court->HandingOver() && took < 10.0f) {
        g.game.Step(1);
        took += g.world.frameDelta;
    }
    // 1 s, the scorer's landing, at most 4.2 s of fetching, then 1.1 s of holding and passing in.
    EXPECT_LT(took, 8.0f);
    EXPECT_EQ(court->ActiveTeam(), receiving);
    for (Player* p : g.Players()) {
        EXPECT_FALSE(FirstBasket::Locked(p));
        EXPECT_TRUE(p->GetComponent<Bot>()->IsThinking());
    }
    Ball* ball = FirstBasket::MainBall();
    // The hand-over may end before the ball is in a hand, so up to 60 more steps are allowed.
    for (int i = 0; i < 60 && ball->GetState() != Ball::State::Holding; ++i) g.game.Step(1);
    Player* holder = ball->Owner();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->TeamNum(), receiving);
    EXPECT_EQ(Court::GetPlacement(holder), ShotPlacement::Backcourt);
}

TEST(HandOver, InAOneOnOneGameTheReceiverFetchesTheBallHimselfAndNobodyPasses) {
    PlayerWorld world(5);
    ASSERT_TRUE(world.ok());
    GameState* gs = GameState::i();
    // Set before NewGame, because the type decides where that call puts the ball.
    gs->GameType = GameType::ArcadeOneOnOne;
    gs->SetGameActive(true);
    BallManager::i()->BuildPool({1000});
    BallManager::i()->DespawnBalls();
    CourtManager* court = CourtManager::i();
    court->NewGame();  // a one-on-one game puts its ball at centre court
    GameManager::newGameEvent.Raise(GameType::ArcadeOneOnOne);  // the half-court blocker stands aside
    court->SetGameClock(60.0f);
    Player* scorer = world.SpawnPlayer({40, 0, 0}, 0, true);
    Player* receiver = world.SpawnPlayer({-20, 0, 10}, 1, false);
    scorer->courtSide = 1.0f;
    receiver->courtSide = -1.0f;
    receiver->playerNum = 2;
    receiver->computerControlled = true;
    receiver->gameObject()->AddComponent<Bot>();
    Ball* ball = BallManager::i()->MainBall();
    ASSERT_NE(ball, nullptr);
    ball->transform()->SetPosition({42, 1, 3});  // loose under the basket just scored on
    world.Step();
    // Measured before the hand-over starts. From a gap of 60, for instance, the scorer would have
    // to end closer than 50.
    const float startGap = (scorer->transform()->position() - scorer->GetDefensiveCourtPos()).magnitude();

    court->TauntAndGiveTeamBall(scorer, 1, false, false);
    bool passed = false;
    for (int i = 0; i < 60 * 10 && court->HandingOver(); ++i) {
        world.Step();
        // Gathered on every step, since a pass that came and went would not show at the end.
        passed |= ball->IsPassing();
    }
    ASSERT_FALSE(court->HandingOver());
    EXPECT_EQ(ball->Owner(), receiver);
    EXPECT_FALSE(passed);
    EXPECT_EQ(court->ActiveTeam(), 1);
    EXPECT_FALSE(receiver->GetPlayerAgent()->Locked());
    EXPECT_FALSE(scorer->GetPlayerAgent()->Locked());
    EXPECT_TRUE(receiver->GetComponent<Bot>()->IsThinking());
    // The scorer went back toward the spot he defends from.
    EXPECT_LT((scorer->transform()->position() - scorer->GetDefensiveCourtPos()).magnitude(), startGap - 10.0f);
}

TEST(HandOver, AHandOverCutShortAtAnyStepLeavesNobodyLockedAndNothingRunning) {
    // Names a step of the hand-over, a test polled before each frame until that step is reached,
    // and the way to cut it short.
    struct Case {
        const char* step;
        std::function<bool()> reached;
        bool endGame;  ///< the end of the game, else a reset (retry, quit)
    };
    // The first player found going for the ball decides the answer: true once he has a target.
    auto fetching = [] {
        for (const Ref<Player>& r : GameState::i()->Players)
            if (r && r->GetPlayerAgent()->TargetBall()) return r->GetPlayerAgent()->HasTarget();
        return false;
    };
    auto holding = [] {
        Player* o = FirstBasket::MainBall()->Owner();
        return o && o->playerAnimator->Idle() == 3;
    };
    auto passing = [] { return FirstBasket::MainBall()->IsPassing(); };
    // Lives outside the table because the first case's lambda adds 1/60 to it on each poll,
    // passing 0.5 after about 30 polls. It is set back to 0 after the basket so that the count
    // starts with the hand-over.
    float waited = 0.0f;
    const Case cases[] = {
        {"waiting for the scorer", [&waited] { return (waited += 1.0f / 60.0f) > 0.5f; }, true},
        {"fetching", fetching, false},
        {"holding", holding, true},
        {"passing in", passing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // A new game for each case, so nothing left by one cut reaches the next. The lambdas find
        // its ball and players through the managers.
        FirstBasket g;
        ASSERT_TRUE(g.Reach());
        CourtManager* court = CourtManager::i();
        waited = 0.0f;
        for (int i = 0; i < 600 && !c.reached(); ++i) g.game.Step(1);
        // Guards against cutting a hand-over that had already finished, which would prove nothing.
        ASSERT_TRUE(court->HandingOver());
        c.endGame ? court->EndGame() : court->Reset();
        // It counts as over at once, before another step; the locks are looked at one step later.
        EXPECT_FALSE(court->HandingOver());
        g.game.Step(1);
        Ball* ball = FirstBasket::MainBall();
        for (Player* p : g.Players()) {
            EXPECT_FALSE(FirstBasket::Locked(p)) << p->gameObject()->name();
            // The scorer's own short wait after landing may still hold him off the ball.
            if (p != g.scorer) {
                // A pair left ignored would keep the player from touching the ball's trigger and
                // so from picking it up.
                EXPECT_FALSE(Physics::GetIgnoreCollision(p->characterController.get(), ball->TriggerCollider()));
            }
        }
    }
}

}  // namespace
}  // namespace cs::test
