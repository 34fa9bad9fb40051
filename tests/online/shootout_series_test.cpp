#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "menus/EndGameScreen.h"
#include "modes/GameManager.h"
#include "modes/ShootoutGameManager.h"
#include "online/MultiplayerManager.h"
#include "platform/core/Log.h"
#include "players/Player.h"
#include "simulation/BallRack.h"
#include "simulation/BallRacks.h"
#include "simulation/CourtManager.h"
#include "support/OnlinePair.h"

namespace cs::test {
namespace {

// What one device saw of its own racks and shots in one match.
struct MatchLog {
    int racks = 0;             ///< racks filled for the main player
    int racksReached = 0;      ///< of those, racks whose ball was in the main player's hands in time
    int shots = 0;             ///< shots the main player released
    float slowestReach = 0.0f; ///< the longest wait from a rack's fill to a ball in hand
};

// The main player's own racks and released shots on one device, frame by frame.
class RackWatch {
public:
    explicit RackWatch(OnlineSide& side) : side_(side) {
        side_.In([&] {
            shots_ = Subscription(Player::shootReleaseEvent, [this](Player* p, Ball*) {
                if (p == GameState::i()->MainPlayer().get()) ++log.shots;
            });
        });
    }
    void Frame(float reachWithin) {
        side_.In([&] {
            if (!GameState::i()->GameActive || !BallRacks::Exists()) return;
            Player* main = GameState::i()->MainPlayer().get();
            int full = -1;
            for (const Ref<BallRack>& r : BallRacks::i()->aroundTheWorldRacks)
                if (BallRack* rack = r.get(); rack && rack->gameObject()->activeInHierarchy() && rack->Owner() == main &&
                                              rack->VisibleBalls() > 0)
                    full = rack->VisibleBalls();
            // A new rack: one standing full where none of ours stood the frame before.
            if (full > 0 && ownBalls_ <= 0 && !main->HoldsBall()) {
                ++log.racks;
                waiting_ = 0.0f;
                reached_ = false;
            }
            ownBalls_ = full;
            if (waiting_ >= 0.0f && !reached_) {
                if (main->HoldsBall()) {
                    reached_ = true;
                    if (waiting_ <= reachWithin) ++log.racksReached;
                    log.slowestReach = std::max(log.slowestReach, waiting_);
                } else {
                    waiting_ += 1.0f / 60.0f;
                }
            }
        });
    }
    MatchLog log;

private:
    OnlineSide& side_;
    Subscription shots_;
    int ownBalls_ = 0;
    float waiting_ = -1.0f;
    bool reached_ = false;
};

class OnlineShootoutSeries : public ::testing::Test {
public:
    void SetUp() override {
        pair.OpenTitles();
        pair.PressShootout();
    }
    static bool EndScreenShown(OnlineSide& s) {
        return s.In([] { return EndGameScreen::Current() && EndGameScreen::Current()->Visible; });
    }

    /// Plays the match under way to its end screens: on both devices the player starts in the half of
    /// his racks, and a ball of each new rack is in his hands within a few seconds and is shot through
    /// the on-screen controls.
    void PlayMatchAndCheck() {
        constexpr float kReachWithin = 4.0f;
        ASSERT_TRUE(pair.RunUntil([&] { return pair.BothPlaying(); }, 60.0f));
        for (OnlineSide* s : {pair.a.get(), pair.b.get()})
            s->In([] {
                // The player starts in the half of his racks, on this side of the wall between them.
                const float at = GameState::i()->MainPlayer()->transform()->position().x;
                const int first = ShootoutGameManager::FirstOwnSpot();
                for (int spot = first; spot < first + 3; ++spot)
                    EXPECT_GT(at * BallRacks::i()->aroundTheWorldRacks[static_cast<size_t>(spot)]->transform()->position().x, 0.0f)
                        << "spot " << spot;
            });
        RackWatch watches[] = {RackWatch(*pair.a), RackWatch(*pair.b)};
        pair.a->playing = pair.b->playing = true;
        pair.betweenFrames = [&] {
            for (RackWatch& w : watches) w.Frame(kReachWithin);
        };
        ASSERT_TRUE(pair.RunUntil([&] { return !pair.a->state()->GameActive && !pair.b->state()->GameActive; },
                                  70.0f));
        pair.betweenFrames = nullptr;
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k == 0 ? "A" : "B");
            const MatchLog& log = watches[k].log;
            EXPECT_GE(log.racks, 3);
            EXPECT_GE(log.racksReached, log.racks - 1) << "slowest reach " << log.slowestReach << " s";
            EXPECT_GE(log.shots, 6);
        }
        ASSERT_TRUE(pair.RunUntil([&] { return EndScreenShown(*pair.a) && EndScreenShown(*pair.b); }, 30.0f));
        pair.a->playing = pair.b->playing = false;
        pair.Run(2.0f);
    }

    OnlinePair pair{OnlinePair::Options{.link = {}, .startGap = 3.0f}};
};

// Three matches in a row, each after NEW OPPONENT on both end screens: in every one, on both devices,
// a ball of each new rack is in the main player's hands within a few seconds and the robot finger
// shoots it through the on-screen controls.
TEST_F(OnlineShootoutSeries, EveryMatchOfASeriesOfThreeGivesBothPlayersBallsTheyShoot) {
    for (int match = 1; match <= 3; ++match) {
        SCOPED_TRACE("match " + std::to_string(match));
        PlayMatchAndCheck();
        if (HasFatalFailure() || match == 3) break;
        for (OnlineSide* s : {pair.a.get(), pair.b.get()}) s->Click("End Game/Online/New Opponent");
        pair.Step(3);
    }
}

// The serving side is settled by the handshake's first ready. A ready that comes again with another
// seed later (one left over from an earlier match, say) would make the client serve too: its racks
// then stand in the other half, behind the wall, out of its player's reach, or nobody agrees the
// start. The first match gets one once the client has the server's start time, the second (after
// NEW OPPONENT) once its players are placed.
TEST_F(OnlineShootoutSeries, AReadyWithAnotherSeedLateInTheHandshakeChangesNoSide) {
    using Moment = bool (*)(const MultiplayerManager&);
    const Moment moments[] = {
        [](const MultiplayerManager& m) { return m.opponentMatchReady && !m.MatchReady(); },
        [](const MultiplayerManager& m) {
            return m.opponentConnected && m.opponentReady && GameState::i()->Players.size() >= 2 && !m.MatchReady();
        },
    };
    for (int match = 1; match <= 2; ++match) {
        SCOPED_TRACE("match " + std::to_string(match));
        OnlineSide* client = nullptr;
        ASSERT_TRUE(pair.RunUntil(
            [&] {
                for (OnlineSide* s : {pair.a.get(), pair.b.get()})
                    if (s->In([&] {
                            const MultiplayerManager& online = *MultiplayerManager::i();
                            return online.handshakeOn && !online.isServer && moments[match - 1](online);
                        }))
                        client = s;
                return client != nullptr;
            },
            60.0f));
        if (match == 2) pair.Run(0.5f);  // the new game has placed its players
        ASSERT_FALSE(client->online()->MatchReady());
        OnlineSide* peer = client == pair.a.get() ? pair.b.get() : pair.a.get();
        const float below = client->online()->handshakeSeed - 1.0f;  // would make the client serve
        LogCapture log;
        peer->In([&] { MultiplayerManager::SendPacket(OpponentReadyPacket{below, "Bob", 1000, 1000, 1000}); });
        PlayMatchAndCheck();
        if (HasFatalFailure()) return;
        EXPECT_NE(pair.a->online()->isServer, pair.b->online()->isServer);
        EXPECT_EQ(log.Count("Dropped an OPPONENT_READY message with another seed than the handshake's"), 1);
        if (match == 2) break;
        for (OnlineSide* s : {pair.a.get(), pair.b.get()}) s->Click("End Game/Online/New Opponent");
        pair.Step(3);
    }
}

}  // namespace
}  // namespace cs::test
