#include <gtest/gtest.h>

#include <cmath>

#include "modes/GameManager.h"
#include "online/NetworkTime.h"
#include "players/Player.h"
#include "simulation/BallRack.h"
#include "simulation/BallRacks.h"
#include "simulation/CourtManager.h"
#include "support/OnlinePair.h"

namespace cs::test {
namespace {

// Two copies of the game meet through the in-memory rooms, from the title's Shootout button on.
class OnlineMatch : public ::testing::Test {
public:
    OnlineMatch() : pair(OnlinePair::Options{.link = {}, .startGap = 5.0f}) {}
    void SetUp() override {
        pair.OpenTitles();
        pair.PressShootout();
    }
    OnlineSide& Server() { return pair.a->online()->isServer ? *pair.a : *pair.b; }
    OnlineSide& Client() { return pair.a->online()->isServer ? *pair.b : *pair.a; }
    static float SharedClock(OnlineSide& s) {
        return s.In([] { return NetworkTime::Time(); });
    }

    OnlinePair pair;
};

TEST_F(OnlineMatch, TheHandshakePicksOneServerSynchronisesTheClockAndStartsTheShootoutOnBoth) {
    ASSERT_TRUE(pair.RunUntil([&] { return pair.BothPlaying(); }, 60.0f));
    MultiplayerManager* a = pair.a->online();
    MultiplayerManager* b = pair.b->online();
    EXPECT_NE(a->isServer, b->isServer);
    EXPECT_EQ(a->isServer, a->handshakeSeed > b->handshakeSeed);
    EXPECT_EQ(a->opponentName, "Bob");
    EXPECT_EQ(b->opponentName, "Ann");
    EXPECT_TRUE(a->MatchReady() && a->MatchActive() && b->MatchReady() && b->MatchActive());
    // Every world's lines reach the newest capture, B's.
    EXPECT_EQ(pair.b->world->log().Count(">>>>>>>>> Handshake complete"), 2);
    EXPECT_EQ(pair.b->world->log().Count("we're the server"), 1);
    for (OnlineSide* s : {pair.a.get(), pair.b.get()}) EXPECT_EQ(s->state()->GameType, GameType::ShootoutMP);
    // B's world started 5 s after A's; after the exchanges both read the server's clock.
    EXPECT_NEAR(SharedClock(*pair.a), SharedClock(*pair.b), 0.002f);
    EXPECT_EQ(Server().In([] { return NetworkTime::usedClockDeltaF.value(); }), 0.0f);
    EXPECT_NEAR(std::fabs(Client().In([] { return NetworkTime::usedClockDeltaF.value(); })), 5.0f, 0.002f);
    // The server's player is number 0 of team 0, the client's number 2 of team 1, on both devices.
    EXPECT_EQ(Server().In([] { return GameState::i()->MainPlayer()->PlayerNum(); }), 0);
    EXPECT_EQ(Client().In([] { return GameState::i()->MainPlayer()->PlayerNum(); }), 2);
    EXPECT_EQ(Server().In([] { return MultiplayerManager::i()->opponentPlayer->PlayerNum(); }), 2);
    EXPECT_EQ(Client().In([] { return MultiplayerManager::i()->opponentPlayer->PlayerNum(); }), 0);
}

}  // namespace
}  // namespace cs::test
