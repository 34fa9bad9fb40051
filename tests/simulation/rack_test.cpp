/*
 * Checks the ball racks: how they fill from the shared pool, who may take a ball, when they
 * refill, and how a grab sent by another player's machine is checked. The Racks fixture shows the
 * racks for a Hotspots game and works on that one rack, while the practice test runs a whole game
 * over its own set of racks. Balls belong to the pool and are only lent to a rack, so several
 * tests follow them back home after the rack is cleared, hidden or destroyed. Filling starts a
 * short drop-in, so tests that compare positions note the rest pose first and then let time pass.
 */
#include <gtest/gtest.h>

#include "online/MultiplayerManager.h"
#include "online/OnlineMessages.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/BallRack.h"
#include "simulation/BallRacks.h"
#include "simulation/CourtManager.h"
#include "simulation/ShootoutBall.h"
#include "support/CourtWorld.h"
#include "support/GameWorld.h"

namespace cs::test {
namespace {

class Racks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.ok());
        racks = BallRacks::i();
        ASSERT_NE(racks, nullptr);
        // Has to come before the rack is used: the assert below expects this call to have made it
        // active.
        racks->Show(GameType::Hotspots);
        rack = racks->hotspotRack.get();
        ASSERT_TRUE(rack && rack->gameObject()->activeInHierarchy());
    }
    // Reads the position anew on each call, so a saved value can be compared with where the rack
    // is now.
    Vector3 RackSpot() const { return rack->transform()->position(); }
    CourtWorld world;
    BallRacks* racks = nullptr;
    BallRack* rack = nullptr;
};

TEST_F(Racks, FillingParksBallsInSlotOrderAndDropsTheRackIn) {
    EXPECT_EQ(rack->MaxBalls(), 8);
    const Vector3 rest = RackSpot();
    struct Case {
        int count, parked;
    };
    // -1 asks for every slot and gives 8, 3 gives 3, and 20 is cut to the 8 slots. Each fill lands
    // on a rack that still holds the balls of the one before.
    for (Case c : {Case{-1, 8}, Case{3, 3}, Case{20, 8}}) {
        rack->Fill(c.count);
        EXPECT_EQ(rack->VisibleBalls(), c.parked) << c.count;
        for (const Ref<Ball>& b : rack->BallList()) {
            EXPECT_FALSE(b->CanPickUp());
            EXPECT_FALSE(b->enabled()) << "a parked ball's own handlers are off";
            EXPECT_FALSE(b->MainCollider()->enabled());
        }
    }
    // The pool still lists its 30 balls with 8 of them parked, so the three fills neither made nor
    // lost any.
    EXPECT_EQ(BallManager::i()->Balls().size(), 30u) << "filling takes pooled balls and gives them back";
    EXPECT_GT(RackSpot().y, rest.y + 0.5f) << "the rack starts a unit up";
    world.StepSeconds(0.25f);
    EXPECT_NEAR((RackSpot() - rest).magnitude(), 0.0f, 1e-4f);
}

TEST_F(Racks, APlayerWalkingInTakesTheFirstBallWhichStaysAFrameThenFollowsTheHand) {
    rack->Fill(-1);
    // Long enough for the drop-in to end and the balls to stop riding their slots, so the slot
    // position read next is final.
    world.StepSeconds(1.2f);
    Ball* first = rack->BallList().front().get();
    const Vector3 slotSpot = first->transform()->position();
    GameState::i()->NewGame(GameType::Hotspots);
    Player* p = world.SpawnPlayer(RackSpot(), 0, true);
    // Ends on the very step in which the ball gets its owner; one step more and the check that it
    // is still at its slot would fail.
    for (int i = 0; i < 5 && !first->Owner(); ++i) world.Step();  // the physics step sees him in the trigger
    ASSERT_EQ(first->Owner(), p);
    EXPECT_EQ(rack->VisibleBalls(), 7);
    EXPECT_TRUE(first->enabled());
    EXPECT_TRUE(first->GetShootoutBall()->enabled()) << "a Hotspots rack ball is priced by its hotspots";
    EXPECT_NEAR((first->transform()->position() - slotSpot).magnitude(), 0.0f, 1e-3f) << "a frame at the slot";
    world.Step();
    EXPECT_NEAR((first->transform()->position() - p->BallTransform()->position()).magnitude(), 0.0f, 1e-3f);
}

TEST_F(Racks, AReservedRackRefusesOthersAndARefillClearsTheReservation) {
    Player* owner = world.SpawnPlayer({-30, 0, 0}, 0, true);
    Player* other = world.SpawnPlayer({-30, 0, 10}, 1, false, 1001);
    rack->Fill(-1);
    // Reserved after the fill, because a fill clears the owner.
    rack->SetOwner(owner);
    rack->GiveBall(other);
    EXPECT_EQ(rack->VisibleBalls(), 8);
    rack->GiveBall(owner);
    EXPECT_EQ(rack->VisibleBalls(), 7);
    // Parks two balls and drops the reservation, so the player refused before now gets one and one
    // is left.
    rack->Fill(2);
    EXPECT_EQ(rack->Owner(), nullptr);
    rack->GiveBall(other);
    EXPECT_EQ(rack->VisibleBalls(), 1);
}

TEST_F(Racks, AnAutoRefillingRackRefillsEverySlotTwoSecondsAfterItsLastBall) {
    Player* p = world.SpawnPlayer({-30, 0, 0}, 0, true);
    rack->SetAutoRefill(true);
    // Only one ball is parked, yet the refill must bring 8: it fills the slots and does not repeat
    // the last count.
    rack->Fill(1);
    Ball* only = rack->BallList().front().get();
    rack->GiveBall(p);
    EXPECT_EQ(rack->VisibleBalls(), 0);
    // 1.9 s and then 2.1 s in total bracket the two-second wait.
    world.StepSeconds(1.9f);
    EXPECT_EQ(rack->VisibleBalls(), 0);
    world.StepSeconds(0.2f);
    EXPECT_EQ(rack->VisibleBalls(), 8);
    EXPECT_EQ(world.log().Count("Auto refilling rack"), 1);
    // The ball handed out stays with its player; the refill takes others from the pool.
    EXPECT_EQ(only->Owner(), p);
}

TEST(PracticeRacks, EveryRackRefillsTwoSecondsAfterItsLastBallAlsoAfterARetry) {
    GameWorld w(GameType::Practice);
    // The second round runs after the retry pressed at the end of the first, to show that the
    // racks still refill in a restarted game.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(w.RunUntilActive(8.0f));
        w.Run(2.5f);  // the racks drop in after the start
        Player* main = w.state()->MainPlayer().get();
        for (const Ref<BallRack>& r : BallRacks::i()->practiceRacks) {
            BallRack* rack = r.get();
            ASSERT_EQ(rack->VisibleBalls(), rack->MaxBalls());
            w.In([&] {
                // Ends only if each GiveBall takes a ball off the rack. The player's ball is freed
                // at once, so his hands are empty for the next one.
                while (rack->VisibleBalls() > 0) {
                    rack->GiveBall(main);
                    if (Ball* b = main->HoldingBall()) b->Free();
                }
            });
            // Checked at 1.8 s and 2.2 s, on either side of the two-second wait. The racks are
            // emptied one after another, so each has its own wait.
            w.Run(1.8f);
            EXPECT_EQ(rack->VisibleBalls(), 0);
            w.Run(0.4f);
            EXPECT_EQ(rack->VisibleBalls(), rack->MaxBalls());
        }
        w.Press("RetryButtonPressed");
        w.Step();
    }
}

TEST_F(Racks, BallsSurviveTheirRackBeingHiddenOrRefilledMidDropIn) {
    const Vector3 rest = RackSpot();
    rack->Fill(-1);
    // Stops partway through the drop, while the rack is still above its rest pose.
    world.StepSeconds(0.1f);
    rack->Fill(-1);  // a second drop-in while the first runs starts from the rest pose
    world.StepSeconds(0.3f);
    EXPECT_NEAR((RackSpot() - rest).magnitude(), 0.0f, 1e-4f);

    // Copied as Refs, because the rack's own list may change once it is hidden, and each ball has
    // to be followed after that.
    std::vector<Ref<Ball>> parked(rack->BallList().begin(), rack->BallList().end());
    racks->HideAll();  // while the balls still ride their slots
    world.StepSeconds(1.2f);
    GameObject* poolHolder = GameObject::Find("Ball Pool");
    for (const Ref<Ball>& b : parked) {
        ASSERT_TRUE(b);
        EXPECT_EQ(b->transform()->parent()->gameObject(), poolHolder) << "back under the pool once the ride ends";
    }
    racks->Show(GameType::Hotspots);
    rack->Fill(-1);
    world.StepSeconds(0.1f);
    parked.assign(rack->BallList().begin(), rack->BallList().end());
    rack->Clear();  // taken back while riding: home at once
    // No time passes between Clear and this check, unlike the hidden rack above, whose balls were
    // given 1.2 s.
    for (const Ref<Ball>& b : parked) EXPECT_EQ(b->transform()->parent()->gameObject(), poolHolder);
    Destroy(rack->gameObject());
    world.Step();
    for (const Ref<Ball>& b : parked) EXPECT_TRUE(b) << "destroying a rack keeps the pool whole";
}

TEST_F(Racks, APeersGrabActsOnlyForTheRemotePlayerAtACheckedSpotAndRack) {
    Player* local = world.SpawnPlayer({30, 0, 0}, 0, true);
    Player* remote = world.SpawnPlayer({-30, 0, 0}, 1, false, 1001);
    local->playerNum = 0;
    // The local player is 0 and the remote one 2, so 2 is the only number a grab may act for.
    remote->playerNum = 2;
    MultiplayerManager* online = GameObject::Create("Online")->AddComponent<MultiplayerManager>();
    rack->Fill(-1);
    const int rackNum = racks->RackNum(rack);
    EXPECT_EQ(rackNum, 1);
    // A message as it comes off the wire: the reader turns away what it cannot read.
    auto receive = [&](int playerNum, Vector3 at, int num, float time = 1.0f) {
        GrabBallPacket sent;
        sent.sendTime = time;
        sent.playerNum = playerNum;
        sent.position = at;
        sent.rackNum = num;
        GrabBallPacket got;
        // The packet is written and read back, and GrabBall runs only if the reader accepts it;
        // false means it was turned away there.
        if (!ReadPacket(WritePacket(sent), got)) return false;
        online->GrabBall(got);
        return true;
    };
    receive(2, {0, 0, 0}, rackNum);
    EXPECT_EQ(rack->VisibleBalls(), 8) << "ignored while the court game is off";
    CourtManager::i()->SetGameOn(true);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    receive(0, {0, 0, 0}, rackNum);               // the local player
    receive(7, {0, 0, 0}, rackNum);               // nobody
    receive(2, {0, 0, 0}, 99);                    // no such rack
    receive(2, {0, 0, 0}, -1);
    EXPECT_FALSE(receive(2, {nan, 0, 0}, rackNum));  // not a number
    EXPECT_FALSE(receive(2, {0, 0, 0}, rackNum, nan));
    GrabBallPacket handMade;  // made without the reader: the receiver checks its numbers itself
    handMade.playerNum = 2;
    handMade.rackNum = rackNum;
    handMade.position = {0, std::numeric_limits<float>::infinity(), 0};
    online->GrabBall(handMade);
    EXPECT_EQ(rack->VisibleBalls(), 8);
    // The five are player 0, player 7, rack 99, rack -1 and the handmade packet. The message sent
    // while the game was off and the two the reader refused add no such line.
    EXPECT_EQ(world.log().Count("Dropped a GRAB_BALL message that does not fit the match"), 5);
    receive(2, {400, 0, -300}, rackNum);
    EXPECT_EQ(rack->VisibleBalls(), 7);
    EXPECT_EQ(rack->BallList().size(), 7u);
    const Vector3 placed = remote->transform()->position();
    // A margin of 1 inside the edges turns x 400 into 50 - 1 = 49 and z -300 into -25 + 1 = -24.
    EXPECT_EQ(placed.x, 49.0f) << "a spot off the court is brought onto it";
    EXPECT_EQ(placed.z, -24.0f);
    EXPECT_EQ(local->transform()->position(), (Vector3{30, 0, 0}));
}

}  // namespace
}  // namespace cs::test
