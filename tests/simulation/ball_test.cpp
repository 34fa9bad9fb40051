/*
 * Checks a single ball's life in a running court world: dying, being held, passed, stolen and
 * bounced, together with its trail, shadow and colour. The tests take a ball from the pool, call
 * one of its actions and step the world until the effect is due, then read the state, owner,
 * rigidbody or renderers. Following a player makes him the owner and the body kinematic, while
 * freeing undoes both. Time is counted in frames of 1/60 s, so the waits are chosen just short of
 * or just past the moment under test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "presentation/TimedTrailRenderer.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/CourtManager.h"
#include "support/CourtWorld.h"

namespace cs::test {
namespace {

class BallTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.ok());
        pool = BallManager::i();
    }
    CourtWorld world;
    BallManager* pool = nullptr;
};

TEST_F(BallTest, DyingTakesTheBallBackAfterItsDelayAndNobodyCanTakeItMeanwhile) {
    Player* p = world.SpawnPlayer({5, 0, 0}, 0, true);
    Ball* now = pool->CreateBall({0, 3, 0}, 1000);
    now->Die(0.0f);
    EXPECT_FALSE(now->gameObject()->activeSelf()) << "Die(0) returns the ball within the call";

    Ball* later = pool->CreateBall({0, 3, 0}, 1000);
    // The two waits enclose the delay: after 1.8 s the ball is still dying, and at 2.0 s, past
    // 1.9, it is back in the pool.
    later->Die(1.9f);
    world.StepSeconds(1.8f);
    EXPECT_EQ(later->GetState(), Ball::State::Dying);
    EXPECT_FALSE(later->CanPickUp());
    later->Follow(p);
    EXPECT_EQ(later->Owner(), nullptr) << "a dying ball cannot be taken";
    world.StepSeconds(0.2f);
    EXPECT_FALSE(later->gameObject()->activeSelf());
}

TEST_F(BallTest, EveryBallKeepsItsColourAtEveryQualityLevel) {
    // A sample of ids is enough for the comparison; the trace names the id whose colours differ.
    for (int id : {1000, 1001, 1005, 1013, 1017}) {
        SCOPED_TRACE(id);
        Color seen[2];
        for (int low = 0; low < 2; ++low) {
            // The first pass uses level 2 and the second level 1, so seen[0] and seen[1] hold the
            // colour of the same id at two qualities.
            QualitySettings::SetQualityLevel(low ? 1 : 2);
            // Emptying the pool makes BuildPool create new balls under the level just set;
            // otherwise the second pass could be handed a ball built under the first.
            pool->ClearPool();
            pool->BuildPool({id});
            Ball* b = pool->CreateBall({0, 3, 0}, id);
            ASSERT_NE(b, nullptr);
            const Material* m = b->mainRenderer->material();
            ASSERT_TRUE(m->HasProperty("_Color")) << m->shader()->name;
            seen[low] = m->color();
        }
        EXPECT_EQ(seen[0], seen[1]);
    }
    // The quality level is a static setting that outlives this test's world, so it is put back for
    // the tests that follow.
    QualitySettings::SetQualityLevel(2);
}

TEST_F(BallTest, RemovingTheTrailLeavesTheBall) {
    Ball* b = pool->CreateBall({0, 3, 0}, 1000);
    TimedTrailRenderer* trail = b->GetComponent<TimedTrailRenderer>();
    ASSERT_NE(trail, nullptr);
    // The band is an object of its own, not part of the ball, so its removal has to be watched
    // separately through a Ref.
    Ref<GameObject> band = trail->o;
    ASSERT_TRUE(band);
    b->DestroyTrail();
    world.Step(2);
    ASSERT_TRUE(b->gameObject()->activeInHierarchy()) << "the ball is still there";
    EXPECT_EQ(b->GetComponent<TimedTrailRenderer>(), nullptr);
    EXPECT_FALSE(band) << "the trail's band went with it";
    // Both calls reach for a trail that no longer exists; they and the next two frames must get by
    // without it.
    b->StopTrail();
    b->Blaze();
    world.Step(2);
}

// The shipped ball's trail: a stolen ball blazes and draws its band, seen by the court's camera, under
// the kept "Ball Trails" holder; a catch ends the band and a ball back in the pool shows none.
TEST_F(BallTest, AStolenBallDrawsItsTrailUntilCaughtAndAPooledBallShowsNone) {
    Player* p = world.SpawnPlayer({10, 0, 0}, 0, true);
    Ball* b = pool->CreateBall({0, 3, 0}, 1000);
    TimedTrailRenderer* trail = b->GetComponent<TimedTrailRenderer>();
    ASSERT_NE(trail, nullptr);
    ASSERT_TRUE(trail->o);
    EXPECT_EQ(trail->o->transform()->parent(), pool->trailParentTransform.get());
    // The mesh is fetched once and read again later, so the same mesh must be refilled while the
    // trail runs and emptied when the ball goes back.
    const Mesh* band = trail->o->GetComponent<MeshFilter>()->mesh();

    b->Stolen();
    world.StepSeconds(0.4f);
    ASSERT_TRUE(trail->emit);
    EXPECT_GE(trail->points.size(), 3u);
    // Each trail point contributes two vertices, one for either side of the band.
    EXPECT_EQ(band->vertices().size(), 2 * trail->points.size());
    EXPECT_TRUE(trail->mainRenderer->enabled());
    EXPECT_TRUE(trail->mainRenderer->isVisible()) << "the court's camera sees the band";

    b->Follow(p);
    world.Step();
    EXPECT_FALSE(trail->emit) << "a caught ball stops its trail";
    // Catching the ball ends emission but does not erase the points at once; the last one is
    // marked as a line break instead.
    ASSERT_FALSE(trail->points.empty());
    EXPECT_TRUE(trail->points.back().lineBreak);

    b->Die(0.0f);
    // No frame passes between Die and these checks, so the band has to be hidden and cleared
    // within the call itself.
    EXPECT_FALSE(trail->mainRenderer->enabled());
    EXPECT_TRUE(band->vertices().empty()) << "a pooled ball keeps no band";
}

TEST_F(BallTest, FollowingAPlayerHoldsTheBallInHisHandAndFreeingDropsIt) {
    // Possession is expected to change because a game is on; the active team is read below once
    // the ball has been taken.
    CourtManager::i()->SetGameOn(true);
    Player* p = world.SpawnPlayer({5, 0, 0}, 1, true);
    Ball* b = pool->CreateBall({0, 3, 0}, 1000);
    b->Follow(p);
    // Two frames let the held ball reach the hand before its position is compared with
    // BallTransform.
    world.Step(2);
    EXPECT_EQ(b->GetState(), Ball::State::Holding);
    EXPECT_TRUE(b->rigidbody()->isKinematic());
    EXPECT_EQ(CourtManager::i()->GetActiveTeam(), 1) << "taking the ball in a game gives possession";
    EXPECT_NEAR((b->transform()->position() - p->BallTransform()->position()).magnitude(), 0.0f, 1e-3f);
    EXPECT_TRUE(b->TeamHasBall(1));
    EXPECT_TRUE(b->PlayerHasBall(p));
    EXPECT_TRUE(b->CanSteal());

    b->Free();
    EXPECT_EQ(b->GetState(), Ball::State::Free);
    EXPECT_EQ(b->Owner(), nullptr);
    EXPECT_FALSE(b->rigidbody()->isKinematic());
    // A null player is reported in the log instead of being followed, and the ball was already
    // free before the call.
    b->Follow(nullptr);
    EXPECT_EQ(world.log().Count("Ball is asked to follow null player!"), 1);
}

// Each case drops a ball and records its highest upward speed over 240 frames, or 4 s. The drop
// from 1 must still rebound at 5 or more, which shows that weak bounces are lifted, while the drop
// from 20 may not rebound faster than 15, which shows the upper limit.
TEST_F(BallTest, ALooseBallNeverStopsBouncingAndNeverLeavesFaster) {
    struct Case {
        float dropHeight;
        float minUp, maxUp;
    };
    const Case cases[] = {{1.0f, 5.0f, 5.5f}, {20.0f, 5.0f, 15.0f}};
    for (const Case& c : cases) {
        Ball* b = pool->CreateBall({0, c.dropHeight, 0}, 1000);
        // Starts far below any real speed so that the first frame replaces it, even while the ball
        // is falling.
        float best = -100.0f;
        for (int i = 0; i < 240; ++i) {
            world.Step();
            best = std::max(best, b->rigidbody()->velocity().y);
        }
        EXPECT_GE(best, c.minUp) << c.dropHeight;
        EXPECT_LE(best, c.maxUp + 0.01f) << c.dropHeight;
        EXPECT_GT(b->transform()->position().y, 0.0f);
        // Returning the ball lets the next case start from the same pool slot, without a second
        // ball on the court.
        pool->DespawnBall(b);
    }
}

TEST_F(BallTest, ABallBelowTheFloorComesBackUnlessItIsDying) {
    Ball* loose = pool->CreateBall({3, 3, 3}, 1000);
    // Setting the position directly puts the ball under the floor without a collision, which is
    // the situation the recovery looks for.
    loose->transform()->SetPosition({3, -2, 3});
    world.Step();
    EXPECT_EQ(world.log().Count("Error, ball is below the ground"), 1);
    EXPECT_EQ(loose->GetState(), Ball::State::Free);
    EXPECT_GT(loose->transform()->position().y, 1.5f);
    // The tolerance of 0.5 leaves room for the gravity of the frame that has just run.
    EXPECT_NEAR(loose->rigidbody()->velocity().y, 15.0f, 0.5f) << "thrown up at 20, held to 15";

    Ball* dying = pool->CreateBall({-3, 3, 3}, 1000);
    dying->Die(0.5f);
    dying->transform()->SetPosition({-3, -2, 3});
    world.Step();
    EXPECT_EQ(dying->GetState(), Ball::State::Dying) << "the recovery never revives a dying ball";
    // Together with the frame above this passes the 0.5 s delay, so the ball ends in the pool
    // although it was under the floor.
    world.StepSeconds(0.5f);
    EXPECT_FALSE(dying->gameObject()->activeSelf());
}

TEST_F(BallTest, TheShadowDarkensAndShrinksTowardTheFloor) {
    Ball* b = pool->CreateBall({0, 0.6f, 0}, 1000);
    // A kinematic body ignores gravity, so the ball stays at the heights set here while the shadow
    // is measured.
    b->rigidbody()->SetKinematic(true);
    world.Step();
    Transform* shadow = b->shadowTransform->transform();
    Renderer* r = b->shadowTransform->GetComponent<Renderer>();
    const float lowScale = shadow->localScale().x;
    const float lowAlpha = r->material()->color().a;
    EXPECT_NEAR(shadow->position().y, 0.1f, 1e-3f);
    b->transform()->SetPosition({0, 14, 0});
    world.Step();
    // At height 14 the shadow's scale is 0.22 and its alpha 0.23; near the floor both must be
    // clearly smaller, below 0.14 and 0.16. The shadow itself stays at height 0.1 in both cases.
    EXPECT_NEAR(shadow->localScale().x, 0.22f, 1e-4f);
    EXPECT_NEAR(r->material()->color().a, 0.23f, 1e-4f);
    EXPECT_LT(lowScale, 0.14f);
    EXPECT_LT(lowAlpha, 0.16f);
    EXPECT_NEAR(shadow->position().y, 0.1f, 1e-3f);
}

TEST_F(BallTest, APassFliesToTheTeammateInAboutHalfASecond) {
    Player* passer = world.SpawnPlayer({0, 0, 0}, 0, true);
    Player* receiver = world.SpawnPlayer({12, 0, 6}, 0, false, 1001);
    // Pass is given no receiver, so the two players are linked as teammates in both directions
    // beforehand.
    passer->teammate = receiver;
    receiver->teammate = passer;
    Ball* b = pool->CreateBall({0, 3, 0}, 1000);
    b->Follow(passer);
    world.Step(2);
    ASSERT_TRUE(b->CanPass());
    b->Pass();
    EXPECT_TRUE(b->IsPassing());
    int frames = 0, catches = 0;
    Player::State last = receiver->GetState();
    // The limit of 120 frames ends the loop if the pass never arrives.
    while (b->IsPassing() && frames < 120) {
        world.Step();
        ++frames;
        // Counts entries into Catching by comparing with the previous frame; a receiver who stays
        // in that state for many frames adds one, and one who drops out and re-enters adds two.
        if (receiver->GetState() == Player::State::Catching && last != Player::State::Catching) ++catches;
        last = receiver->GetState();
    }
    // The tolerance admits flights of 31 to 35 frames, that is 0.52 to 0.58 s.
    EXPECT_NEAR(frames / 60.0f, 0.55f, 0.04f);
    EXPECT_EQ(catches, 1) << "the receiver turns to catch once";
    EXPECT_EQ(b->Owner(), receiver);
    EXPECT_EQ(b->GetState(), Ball::State::Holding);
}

TEST_F(BallTest, AStolenBallPopsUpAndTheJumpBallEndsInAHand) {
    Player* p = world.SpawnPlayer({6, 0, 0}, 0, true);
    Ball* b = pool->CreateBall({6, 3, 0}, 1000);
    b->Follow(p);
    world.Step();
    b->Stolen();
    EXPECT_EQ(b->GetState(), Ball::State::Free);
    // Read before another frame runs, so the height is exactly the one Stolen sets, with no fall
    // yet.
    EXPECT_EQ(b->transform()->position().y, 4.0f);
    const Vector3 v = b->rigidbody()->velocity();
    EXPECT_NEAR(v.y, 8.0f, 1e-4f);
    EXPECT_GE(std::fabs(v.x), 3.0f);
    EXPECT_LE(std::fabs(v.z), 7.0f);

    // The jump ball runs in this order: placed and held still at the centre, thrown up, then drawn
    // to a player, who must own it 21 frames later.
    b->PrepareForArcadeGame();
    EXPECT_EQ(b->transform()->position(), (Vector3{0, 6.5f, 0}));
    EXPECT_TRUE(b->rigidbody()->isKinematic());
    b->ThrowUpInArcadeGame();
    world.Step();
    EXPECT_LE(b->rigidbody()->velocity().y, 15.0f);
    b->FlyTowardsPlayer(p);
    world.StepSeconds(0.35f);
    EXPECT_EQ(b->Owner(), p);
    EXPECT_EQ(b->GetState(), Ball::State::Holding);
}

}  // namespace
}  // namespace cs::test
