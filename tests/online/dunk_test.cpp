#include <gtest/gtest.h>

#include "modes/GameState.h"
#include "players/Player.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/Basket.h"
#include "online/MultiplayerManager.h"
#include "support/OnlinePair.h"
#include "support/PeerWorld.h"

namespace cs::test {
namespace {

// The joining device's player (team 1) attacks the left basket: running at it with a ball in hand he
// may dunk, running away from it he may not, as the serving device's player at the right one.
TEST(OnlineDunk, TheJoiningPlayerMayDunkRunningAtTheBasketHeAttacks) {
    OnlinePair pair;
    pair.OpenTitles();
    pair.PressShootout();
    ASSERT_TRUE(pair.RunUntil([&] { return pair.BothPlaying(); }, 60.0f));
    OnlineSide* side = pair.a->online()->isServer ? pair.b.get() : pair.a.get();
    Player* main = side->In([] { return GameState::i()->MainPlayer().get(); });
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(side->In([&] { return main->TeamNum(); }), 1);
    const Vector3 rim = side->In([&] { return main->TargetBasket()->RimEdgePosition(); });
    ASSERT_LT(rim.x, 0.0f);

    // From 14 units in front of the rim, the stick pushed one way on screen for a third of a second:
    // whether he came closer, and whether he may dunk then.
    auto run = [&](float screenX) {
        side->In([&] {
            main->transform()->SetPosition({rim.x + 14.0f, 0.0f, rim.z});
            if (!main->HoldingBall()) BallManager::i()->CreateBall(main->transform()->position(), 1000)->Follow(main);
        });
        for (int k = 0; k < 20; ++k) {
            side->In([&] { side->finger.Steer({screenX, 0.0f}); });
            pair.Step();
        }
        const float distance = side->In([&] { return main->transform()->position().x - rim.x; });
        const bool may = side->In([&] { return main->CanDunk(true); });
        side->In([&] { side->finger.Steer({0.0f, 0.0f}); });
        pair.Step(10);
        return std::pair{distance < 14.0f, may};
    };
    const auto [leftCloser, leftMay] = run(-1.0f);
    const auto [rightCloser, rightMay] = run(1.0f);
    ASSERT_NE(leftCloser, rightCloser) << "one way on screen runs at the basket";
    EXPECT_TRUE(leftCloser ? leftMay : rightMay) << "running at the basket he attacks";
    EXPECT_FALSE(leftCloser ? rightMay : leftMay) << "running away from it";
}

// The peer's side decided its player's dunk: here he takes it where the message puts him, ball and
// all, though he stood still here and had no ball yet; its release and its basket follow.
TEST(OnlineDunk, APeersDunkIsTakenHereWhereverItsPlayerStoodHere) {
    PeerWorld game;
    ASSERT_TRUE(game.OpenTitle());
    ASSERT_TRUE(game.PlayShootout(-1000.0f));
    OnlineSide* side = game.side.get();
    ASSERT_TRUE(side->online()->isServer);
    Player* peer = side->In([] { return MultiplayerManager::i()->opponentPlayer.get(); });
    ASSERT_NE(peer, nullptr);
    ASSERT_EQ(side->In([&] { return peer->PlayerNum(); }), 2);
    const Vector3 rim = side->In([&] { return peer->TargetBasket()->RimEdgePosition(); });
    const Vector3 at{rim.x + (rim.x < 0.0f ? 6.0f : -6.0f), 0.0f, rim.z};
    game.peer->Send(DunkPacket{1.0f, 2, at, 1000, 1});
    game.Step(2);
    EXPECT_EQ(side->world->log().Count("Uh oh, got dunk event but player can't dunk!"), 0);
    ASSERT_TRUE(side->In([&] { return peer->IsDunking(); }));
    EXPECT_TRUE(side->In([&] { return peer->HoldingBall() != nullptr; }));
    game.peer->Send(DunkReleasePacket{1.2f, 2, 1});
    game.Step(2);
    EXPECT_EQ(side->world->log().Count("Uh oh, got shoot release event but the player isn't dunking!"), 0);
}

}  // namespace
}  // namespace cs::test
