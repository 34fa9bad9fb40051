#include <gtest/gtest.h>

#include <vector>

#include "support/ArcadeGame.h"
#include "support/PlayerWorld.h"

namespace cs::test {
namespace {

/// The baskets of one whole arcade game between four bots.
std::vector<ArcadeGame::Basket> PlayOneGame(uint32_t seed) {
    PlayerWorld world(seed);
    EXPECT_TRUE(world.ok());
    ArcadeGame game(world.engine(), world.frameDelta);
    game.Start(true);
    game.PlayToTheEnd(160.0f);
    EXPECT_TRUE(game.over) << "no buzzer";
    int points[2] = {0, 0};
    for (const ArcadeGame::Basket& b : game.baskets)
        if (b.team == 0 || b.team == 1) points[b.team] += b.points;
    EXPECT_GT(points[0], 0);
    EXPECT_GT(points[1], 0);
    EXPECT_GE(game.possessionChanges, 10);
    // Nobody is held longer than a hand-over takes: 1 s, the scorer's landing, 4.2 s of fetching at
    // most and 1.1 s of holding and passing in.
    EXPECT_LT(game.longestLock, 8.0f);
    return game.baskets;
}

TEST(ArcadeBots, FourBotsPlayAWholeGameToTheBuzzerAndTheSameSeedReplaysIt) {
    const std::vector<ArcadeGame::Basket> first = PlayOneGame(7);
    const std::vector<ArcadeGame::Basket> again = PlayOneGame(7);
    ASSERT_EQ(first.size(), again.size());
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(first[i].team, again[i].team);
        EXPECT_EQ(first[i].points, again[i].points);
        EXPECT_EQ(first[i].type, again[i].type);
        EXPECT_FLOAT_EQ(first[i].gameClock, again[i].gameClock);
    }
}

}  // namespace
}  // namespace cs::test
