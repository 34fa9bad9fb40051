// The in-memory room pair: matching, delivery under loss, delay and reorder, leaving and vanishing.
// Time is what each test hands to Poll, so every run is the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/MemoryRooms.h"

namespace cs::test {
namespace {

/// One side's received message numbers and room notices.
struct Side {
    // The handlers capture this, so a Side must not be copied or moved once built. The
    // subscriptions are declared last and so are destroyed first, before the counters they write
    // to.
    explicit Side(Rooms& r) : rooms(r) {
        subs.emplace_back(r.roomConnectedEvent, [this](RoomStatus) { ++connected; });
        subs.emplace_back(r.messageReceivedEvent, [this](const std::string&, std::span<const uint8_t> b) {
            // Rebuilds the number written by Pair::Number, low byte first: 300 travels as 44 and
            // 1, and 44 | 1 << 8 is 300 again. An empty message is recorded as -1, which no sent
            // number can equal.
            received.push_back(b.empty() ? -1 : b[0] | (b.size() > 1 ? b[1] << 8 : 0));
        });
        subs.emplace_back(r.participantLeftEvent, [this](const std::string&) { ++left; });
        subs.emplace_back(r.peerLostEvent, [this](const std::string&) { ++lost; });
    }
    Rooms& rooms;
    int connected = 0, left = 0, lost = 0;
    std::vector<int> received;
    std::vector<Subscription> subs;
};

struct Pair {
    // Member order matters: rooms comes first because a and b point into it, and the Sides
    // subscribe before the body asks for a match, so they hear the connect. On destruction the
    // Sides unsubscribe before the rooms go.
    explicit Pair(MemoryRoomSettings s = {})
        : rooms(MemoryRooms::CreatePair(s)), a(rooms.first.get()), b(rooms.second.get()), sa(*a), sb(*b) {
        a->ShowPlayerSelector(1, 1, 3);
        b->ShowPlayerSelector(1, 1, 3);
        // One frame is enough to connect both ends, so tests start with a live room and now at
        // 1/60 s.
        Step();
    }
    // Advances the shared time by 1/60 s per frame and polls a before b, so what b does in its
    // poll can reach a's poll only in the next frame.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            now += 1.0 / 60.0;
            a->Poll(now);
            b->Poll(now);
        }
    }
    // Holds numbers from 0 to 65535; higher bits are cut off.
    static std::vector<uint8_t> Number(int n) { return {static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>(n >> 8)}; }

    std::pair<std::unique_ptr<MemoryRooms>, std::unique_ptr<MemoryRooms>> rooms;
    MemoryRooms* a;
    MemoryRooms* b;
    Side sa, sb;
    double now = 0.0;
};

TEST(MemoryRooms, PlayersOfOneGameTypeMeetAndOthersWait) {
    auto [a, b] = MemoryRooms::CreatePair();
    a->ShowPlayerSelector(1, 1, 3);
    b->ShowPlayerSelector(1, 1, 4);
    a->Poll(0.1);
    b->Poll(0.1);
    EXPECT_EQ(a->state(), RoomState::Matching);
    // The request for type 4 is withdrawn first, then b asks for type 3 like a.
    b->Leave();
    b->ShowPlayerSelector(1, 1, 3);
    int connected = 0;
    // Adds one only for an Ok status, so a failed connect would leave the count at 0.
    Subscription s(a->roomConnectedEvent, [&](RoomStatus st) { connected += st == RoomStatus::Ok; });
    a->Poll(0.2);
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(a->state(), RoomState::Connected);
    // Only a was polled since b asked again, yet b is connected too: the match changes both ends.
    EXPECT_EQ(b->state(), RoomState::Connected);
    EXPECT_NE(a->localParticipantId(), b->localParticipantId());
}

TEST(MemoryRooms, ReliableMessagesAllArriveInOrderThroughTwentyPercentLoss) {
    MemoryRoomSettings s;
    s.lossPercent = 20.0f;
    s.delaySeconds = 0.05f;
    s.jitterSeconds = 0.03f;
    s.reorderPercent = 30.0f;
    Pair p(s);
    ASSERT_EQ(p.sb.connected, 1);
    std::vector<int> expected;
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(p.a->SendReliableToAll(Pair::Number(i)));
        expected.push_back(i);
        // One frame per five messages, so several are under way at once and loss and reordering
        // have something to act on.
        if (i % 5 == 0) p.Step();
    }
    // Ten seconds of frames give lost messages time to be sent again.
    p.Step(600);
    // Whole-vector equality rules out gaps, duplicates and swaps in one check.
    EXPECT_EQ(p.sb.received, expected);
}

TEST(MemoryRooms, UnreliableMessagesAreLostDelayedAndReorderedAsSet) {
    struct Case {
        const char* name;
        float loss, delay, reorder;
        bool expectLoss, expectReorder;
    } cases[] = {
        {"clean", 0.0f, 0.0f, 0.0f, false, false},
        {"20 % loss", 20.0f, 0.0f, 0.0f, true, false},
        {"reordered", 0.0f, 0.02f, 25.0f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryRoomSettings s;
        s.lossPercent = c.loss;
        s.delaySeconds = c.delay;
        s.reorderPercent = c.reorder;
        Pair p(s);
        // One message per frame. In the reordered case the 0.02 s delay is longer than a frame
        // (about 0.0167 s), so neighbouring messages overlap in flight.
        for (int i = 0; i < 200; ++i) {
            p.a->SendUnreliableToAll(Pair::Number(i));
            p.Step();
        }
        p.Step(60);
        const auto& got = p.sb.received;
        // Works both ways: without loss all 200 must arrive, and with loss at least one must be
        // missing.
        EXPECT_EQ(got.size() < 200, c.expectLoss);
        if (c.expectLoss) {
            // A loss of 20 % leaves about 160 of 200, so 120 is a wide margin that still catches
            // far too much loss.
            EXPECT_GT(got.size(), 120u);
        }
        // Missing numbers leave the list sorted, so loss alone does not count as reordering.
        EXPECT_EQ(!std::is_sorted(got.begin(), got.end()), c.expectReorder);
    }
}

TEST(MemoryRooms, DelayHoldsMessagesUntilTheirTime) {
    MemoryRoomSettings s;
    s.delaySeconds = 0.5f;
    Pair p(s);
    p.a->SendReliableToAll(Pair::Number(1));
    p.Step(25);  // 0.42 s
    EXPECT_TRUE(p.sb.received.empty());
    // 35 frames after the send make 0.58 s, past the 0.5 s delay.
    p.Step(10);
    EXPECT_EQ(p.sb.received, std::vector<int>{1});
}

TEST(MemoryRooms, LeavingTellsTheOtherAndVanishingIsReportedAfterTheTimeout) {
    Pair leaving;
    leaving.a->Leave();
    leaving.Step();
    EXPECT_EQ(leaving.sb.left, 1);
    EXPECT_EQ(leaving.sb.lost, 0);
    // Once the other side has left there is nobody to send to, and the call says so.
    EXPECT_FALSE(leaving.b->SendReliableToAll(Pair::Number(1)));

    MemoryRoomSettings s;
    s.peerTimeoutSeconds = 2.0f;
    Pair vanishing(s);
    vanishing.a->SendReliableToAll(Pair::Number(7));
    vanishing.a->Vanish();
    EXPECT_FALSE(vanishing.a->SendReliableToAll(Pair::Number(8)));
    // b has not noticed anything yet, so its send is still accepted. The last check of this test
    // shows that the message never reached a.
    EXPECT_TRUE(vanishing.b->SendReliableToAll(Pair::Number(9)));  // into the void
    vanishing.Step(60);  // 1 s: not yet
    EXPECT_EQ(vanishing.sb.lost, 0);
    EXPECT_EQ(vanishing.b->state(), RoomState::Connected);
    // 130 frames in all, about 2.17 s, which is past the 2 s timeout.
    vanishing.Step(70);
    EXPECT_EQ(vanishing.sb.lost, 1);
    // A silent peer counts as lost only; the left notice is kept for a real Leave.
    EXPECT_EQ(vanishing.sb.left, 0);
    EXPECT_EQ(vanishing.b->state(), RoomState::Idle);
    EXPECT_TRUE(vanishing.sa.received.empty());
}

TEST(MemoryRooms, MessagesOverTheLimitAreRefused) {
    LogCapture log;
    Pair p;
    std::vector<uint8_t> big(Rooms::kMaxMessageBytes + 1, 1);
    EXPECT_FALSE(p.a->SendReliableToAll(big));
    // Now exactly kMaxMessageBytes long: the limit itself is allowed, one byte more is not.
    big.pop_back();
    EXPECT_TRUE(p.a->SendUnreliableToAll(big));
    EXPECT_TRUE(log.Contains("over the limit"));
}

TEST(MemoryRooms, AHandlerThatLeavesStopsTheRestOfTheFrame) {
    Pair p;
    // Runs in addition to the handler in p.sb, which records the message. All three messages are
    // sent before any poll, so they wait together when b leaves during the first.
    Subscription s(p.b->messageReceivedEvent, [&](const std::string&, std::span<const uint8_t>) { p.b->Leave(); });
    for (int i = 0; i < 3; ++i) p.a->SendReliableToAll(Pair::Number(i));
    // a polls before b, so a second frame is needed for a to have a poll after b has left.
    p.Step(2);
    EXPECT_EQ(p.sb.received.size(), 1u);
    EXPECT_EQ(p.sa.left, 1);
}

}  // namespace
}  // namespace cs::test
