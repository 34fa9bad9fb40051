#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "online/NetworkTime.h"
#include "support/PeerWorld.h"

namespace cs::test {
namespace {

std::vector<ClockExchange> WithPings(const std::vector<float>& pings, float serverAhead) {
    std::vector<ClockExchange> out;
    float sent = 10.0f;
    for (float p : pings) {
        out.push_back({sent, sent + p / 2.0f + serverAhead, p});
        sent += 0.5f;
    }
    return out;
}

TEST(NetworkTime, TheOffsetIsReadFromTheExchangeWithTheLeastRoundTrip) {
    // Each exchange reads the server's clock off by skew: a message held up on one way only moves
    // the middle of its round trip by half the hold. The quickest exchange is read as it is.
    struct Case {
        const char* what;
        std::vector<float> pings;
        std::vector<float> skews;
        float expected;
    };
    const std::vector<float> pings = {0.050f, 0.052f, 0.048f, 0.051f, 0.049f, 0.050f, 0.053f, 0.047f, 0.200f};
    const Case cases[] = {
        {"one slow exchange far off", pings, {0, 0, 0, 0, 0, 0, 0, 0, 3.0f}, 5.0f},
        // Every exchange but the quickest held up on its way back by its extra ping: an average of
        // them, however filtered, is pulled off; the least round trip is not.
        {"replies held up on the way back",
         {0.030f, 0.031f, 0.029f, 0.090f, 0.030f, 0.032f, 0.028f, 0.030f, 0.031f},
         {-0.001f, -0.0015f, -0.0005f, -0.031f, -0.001f, -0.002f, 0, -0.001f, -0.0015f},
         5.0f},
        // Two equally quick exchanges: the first one counts.
        {"a tie", std::vector<float>(9, 0.040f), {0, 0.002f, 0.002f, 0.002f, 0.002f, 0.002f, 0.002f, 0.002f, 0.002f}, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ClockExchange> exchanges = WithPings(c.pings, 5.0f);
        for (size_t k = 0; k < exchanges.size(); ++k) exchanges[k].serverTime += c.skews[k];
        EXPECT_NEAR(NetworkTime::OffsetFrom(exchanges), c.expected, 1e-4);
    }
    EXPECT_EQ(NetworkTime::OffsetFrom({}), 0.0);
    EXPECT_EQ(PingSorter::Compare({0, 0, 0.0504f}, {0, 0, 0.0496f}), 0);
    EXPECT_LT(PingSorter::Compare({0, 0, 0.049f}, {0, 0, 0.051f}), 0);
}

// A scripted server 5 s ahead that answers each request a frame after it arrives. Before each answer
// it sends a hundred bodies that change nothing, so the game handles the answer a frame after it
// arrived: the round trip is timed to its arrival, and the offset stays exact.
TEST(NetworkTime, AnAnswerHandledAFrameAfterItArrivedDoesNotMoveTheOffset) {
    PeerWorld game;
    ASSERT_TRUE(game.OpenTitle());
    ByteStream filler;
    filler.Serialize(static_cast<int>(PacketType::SHOT_CLOCK));
    std::vector<TimeRequestPacket> toAnswer;
    size_t seen = 0;
    game.afterFrame = [&] {
        for (const TimeRequestPacket& p : toAnswer) {
            for (int k = 0; k < MultiplayerManager::kMessagesPerFrame; ++k) game.peer->SendRaw(filler.View());
            game.peer->Send(TimeRequestPacket{p.exchangeIndex, static_cast<float>(game.Now()) + 5.0f});
        }
        toAnswer.clear();
        const std::vector<TimeRequestPacket> all = game.peer->Received<TimeRequestPacket>();
        for (; seen < all.size(); ++seen) toAnswer.push_back(all[seen]);
    };
    ASSERT_TRUE(game.Handshake(2000.0f));
    ASSERT_TRUE(game.RunUntil([&] { return game.side->In([] { return NetworkTime::clockSyncIsComplete.value(); }); },
                              15.0f));
    EXPECT_EQ(seen, 9u);
    // Handled when it arrived the exchange reads 5 s exactly; a frame later it read half a frame less.
    game.side->In([] { EXPECT_NEAR(NetworkTime::usedClockDeltaF.value(), 5.0, 1e-4); });
}

// The game serves; a scripted client asks for the time, once with nothing ahead of its request and
// once behind a hundred bodies that change nothing, so the game answers a frame after the request
// arrived: the answer reads the clock halfway between the two.
TEST(NetworkTime, TheServersAnswerReadsItsClockHalfwayBetweenTheRequestsArrivalAndTheAnswer) {
    PeerWorld game;
    ASSERT_TRUE(game.OpenTitle());
    ASSERT_TRUE(game.Handshake(-1.0e9f));
    ASSERT_TRUE(game.side->online()->isServer);
    ByteStream filler;
    filler.Serialize(static_cast<int>(PacketType::SHOT_CLOCK));
    for (const int fillers : {0, MultiplayerManager::kMessagesPerFrame}) {
        SCOPED_TRACE(fillers);
        const size_t before = game.peer->Received<TimeRequestPacket>().size();
        for (int k = 0; k < fillers; ++k) game.peer->SendRaw(filler.View());
        game.peer->Send(TimeRequestPacket{0, 1.0f});
        game.Step();
        const double arrived = game.Now();
        game.Step();
        const double nextFrame = game.Now();
        const std::vector<TimeRequestPacket> answers = game.peer->Received<TimeRequestPacket>();
        ASSERT_EQ(answers.size(), before + 1);
        EXPECT_NEAR(answers.back().time, fillers == 0 ? arrived : (arrived + nextFrame) / 2.0, 1e-5);
    }
}

// The game as the client of a scripted server whose clock runs 5 s ahead and which answers every
// request one frame after it arrives, and a second time for good measure.
TEST(NetworkTime, TheClientAsksOneAtATimeAtLeastAFifthOfASecondApartAndReadsTheServersClock) {
    PeerWorld game;
    ASSERT_TRUE(game.OpenTitle());
    struct Request {
        TimeRequestPacket packet;
        double arrived = 0.0;
    };
    std::vector<Request> requests;
    std::vector<double> replies;  // when each answer left
    size_t seen = 0;
    std::vector<TimeRequestPacket> toAnswer;
    game.afterFrame = [&] {
        for (const TimeRequestPacket& p : toAnswer) {
            const TimeRequestPacket reply{p.exchangeIndex, static_cast<float>(game.Now()) + 5.0f};
            game.peer->Send(reply);
            game.peer->Send(reply);
            replies.push_back(game.Now());
        }
        toAnswer.clear();
        std::vector<TimeRequestPacket> all = game.peer->Received<TimeRequestPacket>();
        for (; seen < all.size(); ++seen) {
            requests.push_back({all[seen], game.Now()});
            toAnswer.push_back(all[seen]);
        }
    };
    ASSERT_TRUE(game.Handshake(2000.0f));
    ASSERT_FALSE(game.side->online()->isServer);
    ASSERT_TRUE(game.RunUntil([&] { return game.side->In([] { return NetworkTime::clockSyncIsComplete.value(); }); },
                              15.0f));
    game.Step(2);
    ASSERT_EQ(requests.size(), 9u);
    for (size_t k = 0; k < requests.size(); ++k) {
        EXPECT_EQ(requests[k].packet.exchangeIndex, static_cast<int>(k));
        if (k > 0) {
            EXPECT_GT(requests[k].arrived - replies[k - 1], 0.3) << k;  // one out at a time, paced
        }
    }
    EXPECT_EQ(game.peer->Received<ClockSyncPacket>().size(), 1u);
    EXPECT_EQ(game.side->world->log().Count("Dropped a TIME_REQUEST reply to no exchange waiting for one"), 9);
    game.side->In([] {
        EXPECT_NEAR(NetworkTime::usedClockDeltaF.value(), 5.0f, 0.002f);
        EXPECT_EQ(NetworkTime::usedClockDelta.value(), 5000);
        EXPECT_NEAR(NetworkTime::Time(), static_cast<float>(Time::realtimeSinceStartup) + 5.0f, 1e-3f);
        NetworkTime::Reset();
        EXPECT_EQ(NetworkTime::Time(), Time::realtimeSinceStartup.value());
        EXPECT_FALSE(NetworkTime::clockSyncIsComplete.value());
    });
}

}  // namespace
}  // namespace cs::test
