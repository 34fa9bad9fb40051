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

TEST(NetworkTime, TheOffsetAveragesTheExchangesWithinOneDeviationOfTheMedianPing) {
    struct Case {
        const char* what;
        std::vector<float> pings;
        float serverAhead;
    };
    const Case cases[] = {
        {"one slow exchange", {0.050f, 0.052f, 0.048f, 0.051f, 0.049f, 0.050f, 0.053f, 0.047f, 0.200f}, 5.0f},
        {"a server behind", {0.030f, 0.031f, 0.029f, 0.090f, 0.030f, 0.032f, 0.028f, 0.030f, 0.031f}, -2.5f},
        {"nine equal pings: no spread, every exchange counts", std::vector<float>(9, 0.040f), 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float offset = NetworkTime::OffsetFrom(WithPings(c.pings, c.serverAhead));
        EXPECT_TRUE(std::isfinite(offset));
        EXPECT_NEAR(offset, c.serverAhead, 1e-4f);
    }
    // The slow exchange is left out: skewing it alone does not move the result.
    std::vector<ClockExchange> skewed = WithPings(cases[0].pings, 5.0f);
    skewed[8].serverTime += 3.0f;
    EXPECT_NEAR(NetworkTime::OffsetFrom(skewed), 5.0f, 1e-4f);
    skewed[0].serverTime += 0.9f;  // an accepted one counts for its share of eight
    EXPECT_NEAR(NetworkTime::OffsetFrom(skewed), 5.0f + 0.9f / 8.0f, 1e-4f);
    EXPECT_EQ(PingSorter::Compare({0, 0, 0.0504f}, {0, 0, 0.0496f}), 0);
    EXPECT_LT(PingSorter::Compare({0, 0, 0.049f}, {0, 0, 0.051f}), 0);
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
