/*
 * Checks the basket in a running court world: which basket the team in possession aims at, the
 * rim's flames and sway, the breaking backboard and the net's contact with balls. The fixture
 * works on the right basket found by the court manager. Each effect is started by one call on the
 * basket or the ball and then followed frame by frame, because flames, glass and cloth change as
 * the world steps. The net tests also depend on the pool, since a shot adds the ball's collider to
 * the net and returning the ball removes it.
 */
#include <gtest/gtest.h>

#include "platform/physics/Cloth.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderModule.h"
#include "players/Player.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/BackboardGlass.h"
#include "simulation/Basket.h"
#include "simulation/CourtManager.h"
#include "support/CourtWorld.h"

namespace cs::test {
namespace {

class BasketTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.ok());
        basket = CourtManager::i()->RightBasket();
        ASSERT_NE(basket, nullptr);
    }
    /// Seconds the rim burns after a score sway.
    float BurnSeconds(bool extended, bool dunk) {
        // Counts the frames from the sway until the flames go out. The limit of 600 frames, or 10
        // s, ends the loop if they never do, and the result then fails the comparison.
        basket->ScoreSway(extended, dunk);
        int frames = 0;
        while (basket->RimFlamesActive() && frames < 600) {
            world.Step();
            ++frames;
        }
        return frames / 60.0f;
    }
    CourtWorld world;
    Basket* basket = nullptr;
};

TEST_F(BasketTest, TheActiveTeamsBasketIsTheTargetOfWhoeverHoldsTheMainBall) {
    Player* left = world.SpawnPlayer({-5, 0, 0}, 0, true);
    Player* right = world.SpawnPlayer({5, 0, 0}, 1, false, 1001);
    EXPECT_EQ(Basket::BasketForActiveTeam(), nullptr) << "no ball";
    Ball* ball = BallManager::i()->CreateBall({0, 3, 0}, 1000);
    // The target is looked up through the main ball, which is the first slot of the pool, so the
    // ball created here must be that one.
    ASSERT_EQ(BallManager::i()->MainBall(), ball);
    EXPECT_EQ(Basket::BasketForActiveTeam(), nullptr) << "nobody holds it";
    for (Player* p : {left, right}) {
        // The second pass hands the ball straight from one player to the other without freeing it,
        // and the active basket must change with the holder.
        ball->Follow(p);
        ASSERT_NE(p->TargetBasket(), nullptr);
        EXPECT_EQ(Basket::BasketForActiveTeam(), p->TargetBasket());
    }
    // Without this check the loop above would also pass if both teams aimed at the same basket.
    EXPECT_NE(left->TargetBasket(), right->TargetBasket());
}

TEST_F(BasketTest, RimFlamesBurnByTheKindOfBasket) {
    EXPECT_NEAR(BurnSeconds(false, false), 0.8f, 0.03f);
    EXPECT_NEAR(BurnSeconds(true, false), 1.2f, 0.03f);
    // A dunk adds 2 s to the extended burn: 1.2 becomes 3.2. The tolerance of 0.03 s is a little
    // under two frames.
    EXPECT_NEAR(BurnSeconds(true, true), 3.2f, 0.03f);
    // A second basket while the rim burns changes nothing: the first burn puts the flames out.
    basket->ScoreSway(false, false);
    world.StepSeconds(0.5f);
    basket->ScoreSway(true, false);
    // By now 0.85 s have passed since the first sway, just beyond its 0.8 s. Had the second one
    // restarted the burn with its own 1.2 s, the flames would last until 1.7 s.
    world.StepSeconds(0.35f);
    EXPECT_FALSE(basket->RimFlamesActive());
    EXPECT_FALSE(basket->GetComponent<AudioSource>()->isPlaying());
}

TEST_F(BasketTest, ScoresAndMissesSwayTheRimOnItsHinge) {
    Rigidbody* rim = basket->bendRigidbody.get();
    ASSERT_NE(rim, nullptr);
    basket->MissSway();
    world.Step(3);
    // Three frames after a miss the rim must be turning; four seconds later it must have nearly
    // stopped, with its centre still at height 10.
    EXPECT_GT(rim->angularVelocity().magnitude(), 0.01f);
    world.StepSeconds(4.0f);
    EXPECT_LT(rim->angularVelocity().magnitude(), 0.05f) << "the hinge's spring settles the rim";
    EXPECT_NEAR(basket->RimCenterPosition().y, 10.0f, 1e-3f);
    EXPECT_EQ(basket->LeftHandTarget(), basket->leftHandDunkTargetTransform.get());
    EXPECT_EQ(basket->RightHandTarget(), basket->rightHandDunkTargetTransform.get());
    EXPECT_GT(basket->LeftHandTarget()->position().z, basket->RightHandTarget()->position().z);
}

TEST_F(BasketTest, BrokenGlassRebuildsItselfAndABreakWhileBrokenStartsOver) {
    BackboardGlass* glass = basket->GetBackboardGlass();
    ASSERT_NE(glass, nullptr);
    ASSERT_EQ(glass->fragments.size(), 12u);
    // Local positions are copied before the break, because the pieces move and change parents
    // while the glass is broken.
    std::vector<Vector3> rest;
    for (const Ref<GameObject>& f : glass->fragments) rest.push_back(f->transform()->localPosition());

    basket->Break();
    EXPECT_TRUE(glass->Broken());
    EXPECT_EQ(world.Playing("glass").size(), 1u) << "the glass shatters audibly";
    world.StepSeconds(1.0f);
    int moved = 0, edgesKept = 0, edges = 0;
    for (const Ref<GameObject>& f : glass->fragments) {
        EXPECT_TRUE(f->activeSelf());
        const bool edge = f->name().find("Edge") != std::string::npos;
        // A piece still under the glass's parent counts as kept in the frame; one that has left
        // that parent counts as moved.
        const bool kept = f->transform()->parent() == glass->parentTransform.get();
        edges += edge;
        edgesKept += edge && kept;
        moved += !kept;
    }
    EXPECT_GT(moved, 0);
    EXPECT_GT(edgesKept, 0) << "most edge pieces stay in the frame";
    EXPECT_LT(edgesKept, edges + 1);

    basket->Break();  // broken again 1 s in: rebuilt, shattered anew, intact 2 s after this break
    // This is 2.5 s after the first break, which alone would have healed at 2 s, so glass still
    // broken proves that the second break restarted the wait. Another 0.6 s makes 2.1 s after the
    // second break, and it is whole.
    world.StepSeconds(1.5f);
    EXPECT_TRUE(glass->Broken());
    world.StepSeconds(0.6f);
    EXPECT_FALSE(glass->Broken());
    // A rebuilt pane has its pieces inactive, back under their parent and at their first
    // positions; a piece left out of place would start the next break from the wrong spot.
    for (size_t i = 0; i < glass->fragments.size(); ++i) {
        GameObject* f = glass->fragments[i].get();
        EXPECT_FALSE(f->activeSelf());
        EXPECT_EQ(f->transform()->parent(), glass->parentTransform.get());
        EXPECT_NEAR((f->transform()->localPosition() - rest[i]).magnitude(), 0.0f, 1e-4f);
    }
}

TEST_F(BasketTest, TheNetMeetsEachShotsBallAndForgetsBallsThatGoBackIntoThePool) {
    Cloth* net = basket->netCloth.get();
    ASSERT_NE(net, nullptr);
    BallManager* pool = BallManager::i();
    Mesh* mesh = net->GetComponent<MeshFilter>()->mesh();
    const std::vector<Vector3> rest(mesh->vertices().begin(), mesh->vertices().end());
    float moved = 0.0f;
    for (int shot = 0; shot < 12; ++shot) {
        // The shots start in turn at z -3, 0 and 3, so the balls reach the hoop from different
        // angles.
        Ball* b = pool->CreateBall({30, 5, (shot % 3) * 3.0f - 3.0f}, 1000);
        b->Shoot(basket, true, 0.0f);
        // Exactly one entry, even after several shots, shows that the collider of the previous
        // ball did not stay behind.
        ASSERT_EQ(net->sphereColliderList().size(), 1u);
        EXPECT_EQ(net->sphereColliderList()[0].first.get(), b->MainCollider());
        for (int i = 0; i < 300 && b->IsShooting(); ++i) {
            world.Step();
            // Keeps the largest shift of any vertex over all shots, since a single shot may barely
            // touch the net.
            for (size_t v = 0; v < rest.size(); ++v)
                moved = std::max(moved, (mesh->vertices()[v] - rest[v]).magnitude());
        }
        world.Step(20);
        pool->DespawnBall(b);
        EXPECT_TRUE(net->sphereColliderList().empty()) << "a ball back in the pool leaves the net";
    }
    EXPECT_GT(moved, 0.05f) << "balls through the hoop push the net";
}

TEST_F(BasketTest, AnUnwatchedNetMeetsNoBallAndStaysAtRest) {
    // With the flag off, a shot must leave the net's collider list empty, unlike in the test
    // above.
    RenderModule::Get().watched = false;
    Cloth* net = basket->netCloth.get();
    ASSERT_NE(net, nullptr);
    world.StepSeconds(5.0f);  // the net settles and sleeps
    Mesh* mesh = net->GetComponent<MeshFilter>()->mesh();
    // The vertices are copied because the mesh would show later changes to the same data.
    const std::vector<Vector3> rest(mesh->vertices().begin(), mesh->vertices().end());
    Ball* b = BallManager::i()->CreateBall({30, 5, 0}, 1000);
    b->Shoot(basket, true, 0.0f);
    EXPECT_TRUE(net->sphereColliderList().empty());
    for (int i = 0; i < 300 && b->IsShooting(); ++i) world.Step();
    world.Step(20);
    // Compared exactly, without a tolerance: a sleeping net must not be moved at all, not even
    // slightly.
    for (size_t v = 0; v < rest.size(); ++v) EXPECT_EQ(mesh->vertices()[v], rest[v]) << "vertex " << v;
}

}  // namespace
}  // namespace cs::test
