/*
 * Flies shots at the right-hand basket of the loaded court and checks what comes of them: score
 * and miss events, points, the ball's state, the sounds and the rim collisions. The fixture loads
 * the world first and then subscribes to the court's events, whose callbacks add to one shared
 * tally that the tests reset or let run on. Shots by a player mostly go through one helper that
 * holds, releases and steps the ball; the machine shots and the block drive the ball directly, and
 * the arc test only computes a launch velocity.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "modes/GameState.h"
#include "platform/physics/Physics.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/Basket.h"
#include "simulation/CourtManager.h"
#include "support/CourtWorld.h"

namespace cs::test {
namespace {

struct Outcome {
    int scores = 0, misses = 0, points = 0;
};

class Shots : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes googletest skip the test body, so no test runs with the null
        // court and pool.
        ASSERT_TRUE(world.ok());
        court = CourtManager::i();
        pool = BallManager::i();
        scored = Subscription(CourtManager::scoreEvent, [this](Player*, Ball*, int pts, ShotType) {
            ++outcome.scores;
            outcome.points += pts;
        });
        missed = Subscription(CourtManager::missEvent, [this](Player*, Ball*, int, ShotType) { ++outcome.misses; });
    }
    /// A held ball at the player's hand, shot at his target basket, flown until it is no longer a shot.
    Ball* JumpShot(Player* shooter, bool willScore) {
        shooter->FacePosition(court->RightBasket()->RimCenterPosition());
        Ball* b = pool->CreateBall(shooter->transform()->position() + Vector3{0, 5, 0}, 1000);
        b->Follow(shooter);
        world.Step(2);
        b->Shoot(willScore, 0.0f);
        // The cap of 400 frames keeps a shot that does not end from hanging the run; the state
        // checks in the callers then fail instead.
        for (int i = 0; i < 400 && b->IsShooting(); ++i) world.Step();
        return b;
    }
    // Members are destroyed in reverse order, so the subscriptions declared last end while the
    // tally and the world they refer to still exist.
    CourtWorld world;
    CourtManager* court = nullptr;
    BallManager* pool = nullptr;
    Outcome outcome;
    Subscription scored, missed;
};

TEST_F(Shots, DecidedMakesFlyIntoTheScoreTriggerAndCountDecidedMissesDoNot) {
    struct Case {
        Vector3 at;
        int worth;
    };
    // Only the position changes between cases, so the worth must come from where the shooter
    // stands.
    const Case cases[] = {{{30, 0, 0}, 2}, {{34, 0, -12}, 2}, {{18, 0, 5}, 3}, {{40, 0, 23.8f}, 3}, {{-5, 0, 0}, 3}};
    Player* shooter = world.SpawnPlayer(cases[0].at, 0, true);
    ASSERT_NE(shooter, nullptr);
    // The court's score is not reset between shots, so the expected one accumulates: three makes
    // per case give 3 * (2 + 2 + 3 + 3 + 3) = 39 at the end.
    int expectedLeft = 0;
    for (const Case& c : cases) {
        for (int shot = 0; shot < 3; ++shot) {
            shooter->transform()->SetPosition(c.at);
            outcome = {};
            Ball* make = JumpShot(shooter, true);
            SCOPED_TRACE(testing::Message() << "from x=" << c.at.x << " z=" << c.at.z << " shot " << shot);
            EXPECT_EQ(outcome.scores, 1);
            EXPECT_EQ(outcome.misses, 0);
            EXPECT_EQ(outcome.points, c.worth);
            EXPECT_EQ(make->GetState(), Ball::State::Free);
            expectedLeft += c.worth;
            EXPECT_EQ(court->LeftScore(), expectedLeft);
            pool->DespawnBall(make);

            outcome = {};
            Ball* miss = JumpShot(shooter, false);
            EXPECT_EQ(outcome.scores, 0);
            EXPECT_EQ(outcome.misses, 1);
            EXPECT_EQ(miss->GetState(), Ball::State::Free);
            EXPECT_EQ(court->LeftScore(), expectedLeft);
            pool->DespawnBall(miss);
        }
    }
    // Team 0 shoots at the right basket, yet its points belong to the left score.
    EXPECT_EQ(court->RightScore(), 0);
}

TEST_F(Shots, AMakeSoundsTheClipOfWhereItWasAimed) {
    Player* shooter = world.SpawnPlayer({30, 0, 4}, 0, true);
    int board = 0, rim = 0;
    for (int shot = 0; shot < 8; ++shot) {
        shooter->transform()->SetPosition({30, 0, 4});
        world.Step(40);  // earlier sounds end
        Ball* b = JumpShot(shooter, true);
        // Asked after the flight, so the aim chosen at release must still be readable on the freed
        // ball.
        const bool backboard = b->WillHitBackboard();
        (backboard ? board : rim)++;
        EXPECT_EQ(world.Playing("backboard").size(), backboard ? 1u : 0u);
        EXPECT_EQ(world.Playing("swish").size(), backboard ? 0u : 1u);
        pool->DespawnBall(b);
    }
    // Both aims have to turn up within the eight shots, or one half of the sound check would pass
    // untested.
    EXPECT_GT(board, 0);
    EXPECT_GT(rim, 0);
    EXPECT_EQ(outcome.scores, 8);
}

TEST_F(Shots, AMachineMissWithoutAnOwnerEndsByTheHeightCheck) {
    Ball* b = pool->CreateBall({20, 4, -10}, 1000);
    // Nobody holds this ball, so the basket is passed in instead of following from a shooter.
    b->Shoot(court->RightBasket(), false, 0.5f);
    for (int i = 0; i < 400 && b->IsShooting(); ++i) world.Step();
    EXPECT_EQ(b->GetState(), Ball::State::Free);
    EXPECT_EQ(outcome.misses, 1);
    EXPECT_EQ(outcome.scores, 0);

    Ball* make = pool->CreateBall({20, 4, -10}, 1000);
    make->Shoot(court->RightBasket(), true, 0.0f);
    for (int i = 0; i < 400 && make->IsShooting(); ++i) world.Step();
    // The tally was not reset after the miss, so this is the first score of the test.
    EXPECT_EQ(outcome.scores, 1) << "a machine make counts through the trigger";
}

TEST_F(Shots, ABlockedMissLeavesLevelAndALaterMakeWithTheSameBallStillScores) {
    Player* shooter = world.SpawnPlayer({28, 0, 0}, 0, true);
    Ball* b = pool->CreateBall({28, 5, 0}, 1000);
    b->Follow(shooter);
    world.Step(2);
    b->Shoot(false, 0.0f);
    world.Step(10);
    b->Block();
    EXPECT_EQ(b->GetState(), Ball::State::Free);
    const Vector3 v = b->rigidbody()->velocity();
    // The block takes away all vertical speed and leaves 3 to 7 along each horizontal axis, in
    // either direction: between about 4.2 and 9.9 overall.
    EXPECT_NEAR(v.y, 0.0f, 1e-4f);
    EXPECT_GE(std::fabs(v.x), 3.0f);
    EXPECT_LE(std::fabs(v.x), 7.0f);
    EXPECT_GE(std::fabs(v.z), 3.0f);
    EXPECT_LE(std::fabs(v.z), 7.0f);
    // A blocked shot ends without a miss event, unlike one that flies past the basket.
    EXPECT_EQ(outcome.misses, 0);
    Collider* rim = court->RightBasket()->rimColliders[0].get();
    EXPECT_FALSE(Physics::GetIgnoreCollision(rim, b->MainCollider())) << "the blocked miss left the rim on";

    // The rim the blocked miss switched on for this ball must not stop the next, decided make.
    world.Step(120);
    for (int shot = 0; shot < 4; ++shot) {
        shooter->transform()->SetPosition({28, 0, 0});
        shooter->FacePosition(court->RightBasket()->RimCenterPosition());
        // The same ball is picked up again on purpose: a new one would not carry the collision
        // setting left by the blocked miss.
        b->Follow(shooter);
        world.Step(2);
        b->Shoot(true, 0.0f);
        // Checked before the next step, so the rim must be ignored from the moment of release, for
        // the solid collider and the trigger alike.
        EXPECT_TRUE(Physics::GetIgnoreCollision(rim, b->MainCollider()));
        EXPECT_TRUE(Physics::GetIgnoreCollision(rim, b->TriggerCollider()));
        for (int i = 0; i < 400 && b->IsShooting(); ++i) world.Step();
    }
    EXPECT_EQ(outcome.scores, 4);
}

TEST_F(Shots, TheArcPassesThroughItsAimUnderOnePointEightTimesGravity) {
    // A flat shot 7 away at share 0.55: launch angle 0.45 * pi/2.
    const Vector3 v = Ball::ArcVelocity({0, 5, 0}, {7, 5, 0}, 0.55f);
    const float angle = std::atan2(v.y, v.x);
    // The share lowers the launch from vertical: 1 - 0.55 = 0.45 of 90 degrees is 40.5 degrees.
    EXPECT_NEAR(angle, 0.45f * Mathf::PI / 2, 1e-4f);
    const float g = 20.0f * 1.8f;
    const float t = 7.0f / v.x;  // time to cover the distance
    // Start and aim are equally high, so the rise must be used up on arrival. Here v is about
    // (12.1, 10.4), t about 0.58, and both terms come to about 5.98.
    EXPECT_NEAR(v.y * t - 0.5f * g * t * t, 0.0f, 1e-3f);
    // Straight under the basket the launch stays between the slope and straight up.
    const Vector3 up = Ball::ArcVelocity({0, 5, 0}, {0.01f, 10, 0}, 0.6f);
    // The slope to this aim is atan(5 / 0.01), about 89.9 degrees, already above the bound of
    // 89.1; a flatter launch could not reach the aim.
    EXPECT_GT(std::atan2(up.y, up.x), Mathf::PI / 2 * 0.99f);
}

}  // namespace
}  // namespace cs::test
