/*
 * Runs the ball pool inside a full court world and checks which balls it hands out, what it resets
 * on return and what it does past its limit. The fixture gives each test a new world whose start
 * has already filled the pool with 30 balls of id 1000. CreateBall activates a ball and
 * DespawnBall deactivates it again, so the checks compare pointers with the slots of Balls() and
 * look at activeSelf. World steps between the calls give landings, timers and destruction the
 * frames they need.
 */
#include <gtest/gtest.h>

#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/OneShotBall.h"
#include "support/CourtWorld.h"

namespace cs::test {
namespace {

class BallPool : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests use the pool without
    // a null check of their own.
    void SetUp() override {
        ASSERT_TRUE(world.ok());
        pool = BallManager::i();
        ASSERT_NE(pool, nullptr);
    }
    CourtWorld world;
    BallManager* pool = nullptr;
};

TEST_F(BallPool, StartBuildsThirtyInactiveBallsOfTheSelectedIdUnderKeptHolders) {
    ASSERT_EQ(pool->Balls().size(), 30u);
    for (const Ref<Ball>& b : pool->Balls()) {
        EXPECT_FALSE(b->gameObject()->activeSelf());
        EXPECT_EQ(b->id, 1000);
        EXPECT_EQ(b->transform()->parent()->gameObject()->name(), "Ball Pool");
    }
    EXPECT_EQ(pool->MainBall(), pool->Balls()[0].get());
    ASSERT_TRUE(pool->trailParentTransform);
    EXPECT_EQ(pool->trailParentTransform->gameObject()->name(), "Ball Trails");
    EXPECT_EQ(pool->BallPrefabDict().size(), 18u);
    EXPECT_NE(pool->CurrentBallMat(), nullptr);
}

TEST_F(BallPool, HandsOutTheLowestFreeBallAndTakesItBackWithoutCreatingAny) {
    std::vector<Ball*> out;
    for (int i = 0; i < 6; ++i) out.push_back(pool->CreateBall({0, 5, 0}, 1000));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out[static_cast<size_t>(i)], pool->Balls()[static_cast<size_t>(i)].get());
    EXPECT_TRUE(out[0]->gameObject()->activeSelf());
    EXPECT_EQ(out[0]->GetState(), Ball::State::Free);

    int despawned = 0;
    Subscription s(BallManager::onDespawnBall, [&](Ball*) { ++despawned; });
    pool->DespawnBall(out[3]);
    pool->DespawnBall(out[3]);  // twice is harmless
    EXPECT_EQ(despawned, 1);
    EXPECT_FALSE(out[3]->gameObject()->activeSelf());
    // Slots 6 to 29 are free as well, so getting slot 3 back shows that the search starts at the
    // lowest index and does not go on from the last ball handed out.
    EXPECT_EQ(pool->CreateBall({0, 5, 0}, 1000), out[3]);

    // Steady play: handing out and taking back makes and destroys no object.
    world.Step(5);
    // Counted after a few frames, so that objects still coming or going from the calls above do
    // not blur the baseline.
    const size_t live = world.engine().objects().LiveCount();
    for (int round = 0; round < 20; ++round) {
        Ball* b = pool->CreateBall({0, 5, 0}, 1000);
        world.Step();
        pool->DespawnBall(b);
        world.Step();
    }
    EXPECT_EQ(world.engine().objects().LiveCount(), live);
}

TEST_F(BallPool, AnExhaustedPoolMakesOneLooseBallThatGoesWhenItIsTakenBack) {
    for (int i = 0; i < 30; ++i) pool->CreateBall({0, 5, 0}, 1000);
    EXPECT_EQ(world.log().Count("Couldn't find ball to spawn!"), 0);
    Ball* loose = pool->CreateBall({0, 5, 0}, 1000);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(world.log().Count("Couldn't find ball to spawn!"), 1);
    EXPECT_EQ(pool->Balls().size(), 30u);
    // The Ref turns false once its object is destroyed, which the raw pointer could not show.
    Ref<Ball> looseRef = loose;
    pool->DespawnBall(loose);
    world.Step();
    EXPECT_FALSE(looseRef) << "a ball made beyond the pool is not kept";
    EXPECT_EQ(pool->CreateBall({0, 5, 0}, 4242), nullptr) << "an id without a template gives none";

    pool->DespawnBalls();
    for (const Ref<Ball>& b : pool->Balls()) EXPECT_FALSE(b->gameObject()->activeSelf());
    pool->ClearPool();
    world.Step();
    EXPECT_TRUE(pool->Balls().empty());
    EXPECT_EQ(pool->MainBall(), nullptr);
    // Thirty balls are built for each id, so two ids give 60, and the first id listed becomes the
    // current one.
    pool->BuildPool({1003, 1004});
    EXPECT_EQ(pool->Balls().size(), 60u);
    EXPECT_EQ(pool->CurrentBallID(), 1003);
    // An id without a template is logged and adds nothing; the 60 balls already there stay.
    pool->BuildPool({9999});
    EXPECT_EQ(pool->Balls().size(), 60u);
    EXPECT_TRUE(world.log().Contains("No ball template for id: 9999"));
}

TEST_F(BallPool, ADespawnedBallClearsItsOwner) {
    Player* p = world.SpawnPlayer({10, 0, 0}, 0, true);
    ASSERT_NE(p, nullptr);
    Ball* b = pool->CreateBall({10, 3, 0}, 1000);
    b->Follow(p);
    EXPECT_EQ(b->Owner(), p);
    EXPECT_EQ(pool->FirstBallForTeam(0), b);
    pool->DespawnBall(b);
    EXPECT_EQ(b->Owner(), nullptr);
    EXPECT_EQ(pool->FirstBallForTeam(0), nullptr) << "a pooled ball never reports a stale owner";
}

TEST_F(BallPool, AOneShotBallGoesBackAfterItsLandingAndStartsOverWhenHandedOutAgain) {
    Ball* b = pool->CreateBall({0, 3, 0}, 1000);
    OneShotBall* once = b->gameObject()->AddComponent<OneShotBall>();
    world.Step();
    EXPECT_FALSE(b->CanPickUp());
    // The ball needs time to fall and then 0.4 s more; 120 frames, or 2 s, is the limit that ends
    // the loop if it never goes back.
    for (int i = 0; i < 120 && b->gameObject()->activeSelf(); ++i) world.Step();
    EXPECT_FALSE(b->gameObject()->activeSelf()) << "taken back 0.4 s after touching the floor";
    EXPECT_TRUE(once->hasHitGround);

    Ball* again = pool->CreateBall({0, 8, 0}, 1000);
    // The component stays on the pooled object, so the same ball comes back with its old
    // OneShotBall, whose landing flag and timer must have been reset.
    ASSERT_EQ(again, b);
    EXPECT_FALSE(once->hasHitGround);
    EXPECT_EQ(once->timer, 0.0f);
    EXPECT_FALSE(b->CanPickUp());
    world.Step(10);
    EXPECT_TRUE(b->gameObject()->activeSelf()) << "a respawned one-shot ball is not taken back at once";
}

}  // namespace
}  // namespace cs::test
