#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "modes/GameManager.h"
#include "modes/GameState.h"
#include "platform/core/Time.h"
#include "players/Player.h"
#include "simulation/Ball.h"
#include "simulation/BallManager.h"
#include "simulation/CourtManager.h"
#include "support/PeerWorld.h"

namespace cs::test {
namespace {

// One copy of the game serving a Shootout (its player is number 0) against a scripted peer (number 2).
// A basket must count the same on both devices: on the shooter's own, which sends it, and here by
// that message alone.
class OnlineBaskets : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(game.OpenTitle());
        ASSERT_TRUE(game.PlayShootout(-1000.0f));
        side = game.side.get();
        side->In([&] {
            baskets_ = Subscription(CourtManager::scoreEvent, [this](Player*, Ball*, int, ShotType) { ++baskets; });
        });
    }
    struct Scores {
        int ours = 0, theirs = 0;
        bool operator==(const Scores&) const = default;
        friend std::ostream& operator<<(std::ostream& o, const Scores& s) { return o << s.ours << "-" << s.theirs; }
    };
    Scores Take() {
        return side->In([] { return Scores{CourtManager::i()->OurScore(), CourtManager::i()->OpponentScore()}; });
    }
    /// Balls from the pool in the hands of these players, shot to score from above their heads (clear of
    /// their bodies); runs until all have dropped through.
    void ShootToScore(std::initializer_list<int> playerNums) {
        std::vector<Ball*> balls;
        for (int num : playerNums)
            balls.push_back(side->In([num] {
                Player* p = GameState::i()->Players[static_cast<size_t>(num == 0 ? 0 : 1)].get();
                EXPECT_EQ(p->PlayerNum(), num);
                Ball* b = BallManager::i()->CreateBall(p->transform()->position() + Vector3{0.0f, 9.0f, 0.0f}, 1000);
                b->Follow(p);
                b->Shoot(true, 0.0f);
                return b;
            }));
        ASSERT_TRUE(game.RunUntil(
            [&] {
                return side->In([&] {
                    return std::none_of(balls.begin(), balls.end(), [](Ball* b) { return b->IsShooting(); });
                });
            },
            3.0f));
    }
    /// The points of the SCORE messages the peer has had since the first `from` of them.
    std::vector<int> SentPoints(size_t from) {
        std::vector<int> points;
        const std::vector<ScorePacket> sent = game.peer->Received<ScorePacket>();
        for (size_t k = from; k < sent.size(); ++k) points.push_back(sent[k].points);
        return points;
    }

    PeerWorld game;
    OnlineSide* side = nullptr;
    int baskets = 0;

private:
    Subscription baskets_;
};

TEST_F(OnlineBaskets, APeersBasketCountsHereOnlyByItsMessageAndNoBasketCountsOnceTheGameHasEnded) {
    // In play: the peer's ball (a plain one from the pool, as the peer's shot without a ball in hand
    // gets) drops through here and its SCORE arrives; the basket counts once, by the message.
    ShootToScore({2});
    game.peer->Send(ScorePacket{2, 10, 0});
    game.Step(2);
    EXPECT_EQ(baskets, 2);
    EXPECT_EQ(Take(), (Scores{0, 10}));

    // The buzzer.
    side->In([] { CourtManager::i()->SetGameClock(0.05f); });
    game.peer->Send(GameEndPacket{static_cast<int>(EndGameType::FinishedShootout)});  // the peer's buzzer
    ASSERT_TRUE(game.RunUntil([&] { return !side->state()->GameActive; }, 5.0f));
    // Our own ball and the peer's, both dropping through after the end: neither counts, and the
    // peer, whose match has ended as well and takes no more points, is sent none.
    const Scores atEnd = Take();
    const int before = baskets;
    const size_t sent = game.peer->Received<ScorePacket>().size();
    ShootToScore({0, 2});
    EXPECT_EQ(baskets, before + 2);
    EXPECT_EQ(Take(), atEnd);
    for (int points : SentPoints(sent)) EXPECT_EQ(points, 0);
}

// Our player keeps shooting after the buzzer, a ball always in the air, so our end goes out once the
// plays under way have had their time, with a ball still flying, and the peer's end comes a while
// later. That ball lands after our end: it counts on neither device, as the peer records the match on
// our end. What we record is what the peer had from us before it.
TEST_F(OnlineBaskets, OurBasketLandingAfterOurEndWasSentCountsOnNeitherDevice) {
    const auto now = [&] { return side->In([] { return static_cast<float>(Time::time); }); };
    const auto endSent = [&] { return !game.peer->Received<GameEndPacket>().empty(); };
    const auto inTheAir = [&] {
        return side->In([] {
            const auto& balls = BallManager::i()->Balls();
            return std::any_of(balls.begin(), balls.end(), [](const Ref<Ball>& b) {
                return b && b->gameObject()->activeInHierarchy() && b->IsShooting();
            });
        });
    };
    Scores recorded{-1, -1};
    Subscription end;
    side->In([&] {
        end = Subscription(GameManager::endGameEvent, [&](EndGameType) {
            recorded = {CourtManager::i()->OurScore(), CourtManager::i()->OpponentScore()};
        });
        CourtManager::i()->SetGameClock(0.05f);
    });
    float next = 0.0f;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            if (!endSent() && now() >= next) {
                side->In([] {
                    Player* p = GameState::i()->MainPlayer().get();
                    Ball* b = BallManager::i()->CreateBall(p->transform()->position() + Vector3{0.0f, 9.0f, 0.0f}, 1000);
                    b->Follow(p);
                    b->Shoot(true, 0.0f);
                });
                next = now() + 0.5f;
            }
            return endSent();
        },
        GameManager::kPlayUnderWayLimit + 1.0f));
    ASSERT_TRUE(inTheAir());
    ASSERT_TRUE(game.RunUntil([&] { return !inTheAir(); }, 3.0f));
    game.peer->Send(GameEndPacket{static_cast<int>(EndGameType::FinishedShootout)});
    ASSERT_TRUE(game.RunUntil([&] { return recorded.ours >= 0; }, 2.0f));
    int before = 0, after = 0;
    bool ended = false;
    for (const std::vector<uint8_t>& body : game.peer->received) {
        GameEndPacket e;
        ScorePacket basket;
        if (ReadPacket(body, e))
            ended = true;
        else if (ReadPacket(body, basket))
            (ended ? after : before) += basket.points;
    }
    EXPECT_GT(before, 0);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(recorded, (Scores{before, 0}));
}

// Our clock runs out with no ball in the air here, so our end is sent at once; the peer's last basket
// and its end come later. Its end may wait for plays under way (a player who keeps shooting while a
// ball still flies), and a reliable message lost on the way is resent until the link gives up on a
// silent peer. A basket the peer's device counts must count here as well: the end waits for it.
struct LateEnd {
    const char* what;
    float after;  ///< game seconds from our buzzer to the peer's last SCORE and its GAME_END; < 0: never sent
    friend void PrintTo(const LateEnd& c, std::ostream* o) { *o << c.what; }
};

class OnlineBasketsAfterOurBuzzer : public OnlineBaskets, public ::testing::WithParamInterface<LateEnd> {};

TEST_P(OnlineBasketsAfterOurBuzzer, ThePeersLastBasketCountsHereAsOnItsOwnDeviceOrASilentPeerIsWaitedForAWhile) {
    const LateEnd c = GetParam();
    const auto now = [&] { return side->In([] { return static_cast<float>(Time::time); }); };
    Scores recorded{-1, -1};
    float recordedAt = -1.0f;
    Subscription end;
    side->In([&] {
        end = Subscription(GameManager::endGameEvent, [&](EndGameType) {
            recorded = {CourtManager::i()->OurScore(), CourtManager::i()->OpponentScore()};
            recordedAt = static_cast<float>(Time::time);
        });
        CourtManager::i()->SetGameClock(0.05f);
    });
    ASSERT_TRUE(game.RunUntil([&] { return side->In([] { return CourtManager::i()->GameClock() <= 0.0f; }); }, 1.0f));
    const float buzzer = now();
    bool sent = false;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            if (!sent && c.after >= 0.0f && now() - buzzer >= c.after) {
                game.peer->Send(ScorePacket{2, 10, 0});
                game.peer->Send(GameEndPacket{static_cast<int>(EndGameType::FinishedShootout)});
                sent = true;
            }
            return recordedAt >= 0.0f;
        },
        GameManager::kPeerFinishLimit + 2.0f))
        << "the end still waits on the peer";
    EXPECT_EQ(game.peer->Received<GameEndPacket>().size(), 1u);  // ours, once
    if (c.after >= 0.0f) {
        EXPECT_EQ(recorded, (Scores{0, 10}));
        EXPECT_EQ(side->online()->winType, WinType::Lose);
        EXPECT_LE(recordedAt - buzzer, c.after + 0.5f);
    } else {
        EXPECT_EQ(recorded, (Scores{0, 0}));
        EXPECT_EQ(side->online()->winType, WinType::Draw);
        EXPECT_NEAR(recordedAt - buzzer, GameManager::kPeerFinishLimit, 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    LateEnds, OnlineBasketsAfterOurBuzzer,
    ::testing::Values(LateEnd{"AtOnce", 0.5f}, LateEnd{"APeerStillPlayingAtItsEnd", 5.8f},
                      LateEnd{"ResentForAWhileOnALossyLink", 15.0f}, LateEnd{"NeverASilentPeer", -1.0f}),
    [](const ::testing::TestParamInfo<LateEnd>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace cs::test
