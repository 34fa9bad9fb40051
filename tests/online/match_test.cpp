#include <gtest/gtest.h>

#include <cmath>

#include "modes/GameManager.h"
#include "modes/ShootoutGameManager.h"
#include "online/NetworkTime.h"
#include "platform/render/TextMesh.h"
#include "players/Player.h"
#include "simulation/BallRack.h"
#include "simulation/BallRacks.h"
#include "simulation/CourtManager.h"
#include "support/OnlinePair.h"
#include "ui/CountdownUI.h"
#include "ui/UIScreen.h"
#include "menus/TitleManager.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"

namespace cs::test {
namespace {

// Two copies of the game meet through the in-memory rooms, from the title's Shootout button on.
class OnlineMatch : public ::testing::Test {
public:
    OnlineMatch() : OnlineMatch(OnlinePair::Options{.link = {}, .startGap = 5.0f}) {}
    explicit OnlineMatch(const OnlinePair::Options& o) : pair(o) {}
    void SetUp() override {
        pair.OpenTitles();
        pair.PressShootout();
    }
    OnlineSide& Server() { return pair.a->online()->isServer ? *pair.a : *pair.b; }
    OnlineSide& Client() { return pair.a->online()->isServer ? *pair.b : *pair.a; }
    static float SharedClock(OnlineSide& s) {
        return s.In([] { return NetworkTime::Time(); });
    }

    /// Plays until both devices have ended their game; the scores each shows, ours first.
    struct Result {
        int ours = -1, theirs = -1;
        EndGameType end = EndGameType::Reset;
    };
    void Watch() {
        for (int k = 0; k < 2; ++k) {
            OnlineSide* s = k == 0 ? pair.a.get() : pair.b.get();
            s->In([&, k] {
                ends_[k] = Subscription(GameManager::endGameEvent, [this, k](EndGameType t) {
                    CourtManager* c = CourtManager::i();
                    results[k] = {c->OurScore(), c->OpponentScore(), t};
                    clockAtEnd[k] = c->GameClock();
                });
            });
        }
    }
    bool BothEnded() { return results[0].ours >= 0 && results[1].ours >= 0; }
    void ClearResults() { results[0] = results[1] = {}; }

    OnlinePair pair;
    Result results[2];
    float clockAtEnd[2] = {-1.0f, -1.0f};

private:
    Subscription ends_[2];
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

// The versus screen names the two players, the server's on the left on both devices, and each
// device counts down before its play begins.
TEST_F(OnlineMatch, TheVersusScreenNamesBothPlayersAndBothDevicesCountDownBeforePlay) {
    std::string left[2], right[2];
    bool countedDown[2] = {false, false}, activeWhileCounting = false;
    OnlineSide* sides[] = {pair.a.get(), pair.b.get()};
    pair.betweenFrames = [&] {
        for (int k = 0; k < 2; ++k)
            sides[k]->In([&, k] {
                GameObject* go = GameObject::Find("VS UI");
                UIScreen* names = go ? go->GetComponent<UIScreen>() : nullptr;
                if (names && names->Visible()) {
                    auto text = [&](const char* path) {
                        Transform* t = names->transform()->Find(path);
                        TextMesh* mesh = t ? t->gameObject()->GetComponent<TextMesh>() : nullptr;
                        return mesh ? mesh->text() : std::string("(none)");
                    };
                    left[k] = text("Left/Name");
                    right[k] = text("Right/Name");
                }
                if (CountdownUI::countingDown) {
                    countedDown[k] = true;
                    activeWhileCounting = activeWhileCounting || GameState::i()->GameActive;
                }
            });
    };
    ASSERT_TRUE(pair.RunUntil([&] { return pair.BothPlaying(); }, 60.0f));
    pair.betweenFrames = nullptr;
    const bool aServes = pair.a->online()->isServer;
    const std::string serverName = aServes ? "Ann" : "Bob", clientName = aServes ? "Bob" : "Ann";
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k == 0 ? "A" : "B");
        EXPECT_EQ(left[k], serverName);
        EXPECT_EQ(right[k], clientName);
        EXPECT_TRUE(countedDown[k]);
    }
    EXPECT_FALSE(activeWhileCounting);
    EXPECT_EQ(pair.b->world->log().Count("Couldn't find screen named"), 0);
}

TEST_F(OnlineMatch, RobotFingersPlayTheShootoutToTheBuzzerBothAgreeThenRematchAndOneLeaves) {
    ASSERT_TRUE(pair.RunUntil([&] { return pair.BothPlaying(); }, 60.0f));
    Watch();
    pair.a->playing = pair.b->playing = true;
    for (OnlineSide* s : {pair.a.get(), pair.b.get()})
        EXPECT_NEAR(s->In([] { return CourtManager::i()->GameClock(); }), 60.99f, 0.05f);
    // Each device's own rack stands on its half of the spots and the peer's rack shows where it says.
    pair.Run(2.0f);
    for (OnlineSide* s : {pair.a.get(), pair.b.get()})
        s->In([] {
            const int own = ShootoutGameManager::FirstOwnSpot();
            const int other = own == 0 ? 3 : 0;
            BallRacks* racks = BallRacks::i();
            for (int spot = 0; spot < 6; ++spot) {
                BallRack* rack = racks->aroundTheWorldRacks[static_cast<size_t>(spot)].get();
                if (!rack->gameObject()->activeInHierarchy()) continue;
                const bool mine = spot >= own && spot < own + 3;
                EXPECT_TRUE(mine || (spot >= other && spot < other + 3)) << spot;
                EXPECT_EQ(rack->Owner(), mine ? GameState::i()->MainPlayer().get()
                                              : MultiplayerManager::i()->opponentPlayer.get())
                    << spot;
            }
            EXPECT_NE(ShootoutGameManager::i()->opponentSpot, -1);
        });
    ASSERT_TRUE(pair.RunUntil([&] { return BothEnded(); }, 70.0f));
    pair.Run(3.0f);  // shots still in flight count on both sides
    for (int k = 0; k < 2; ++k) {
        OnlineSide* s = k == 0 ? pair.a.get() : pair.b.get();
        results[k].ours = s->In([] { return CourtManager::i()->OurScore(); });
        results[k].theirs = s->In([] { return CourtManager::i()->OpponentScore(); });
        EXPECT_EQ(results[k].end, EndGameType::FinishedShootout);
        EXPECT_NEAR(clockAtEnd[k], 0.0f, 0.02f);
    }
    EXPECT_GT(results[0].ours, 0);
    EXPECT_GT(results[0].theirs, 0);
    EXPECT_EQ(results[0].ours, results[1].theirs);
    EXPECT_EQ(results[0].theirs, results[1].ours);
    const WinType a = pair.a->online()->winType, b = pair.b->online()->winType;
    EXPECT_TRUE((a == WinType::Draw && b == WinType::Draw) || (a == WinType::Win && b == WinType::Lose) ||
                (a == WinType::Lose && b == WinType::Win));
    EXPECT_FALSE(pair.a->online()->MatchActive() || pair.b->online()->MatchActive());

    // Both ask for a rematch: a second game of the same type opens on both.
    pair.a->playing = pair.b->playing = false;
    pair.Run(8.0f);
    ClearResults();
    pair.a->In([] { GameManager::Current()->SendMessage("ReplayButtonPressed"); });
    pair.Run(2.0f);
    pair.a->In([] { GameManager::Current()->SendMessage("ReplayButtonPressed"); });  // a second press waits on
    pair.Run(1.0f);
    EXPECT_TRUE(pair.a->online()->WaitingForRematch());
    EXPECT_EQ(pair.b->world->log().Count(">>>>>>>>>>> Player Wants Rematch"), 1);
    EXPECT_TRUE(pair.b->online()->opponentWantsRematch);  // B's request will be answered at once
    pair.b->In([] { GameManager::Current()->SendMessage("ReplayButtonPressed"); });
    ASSERT_TRUE(pair.RunUntil([&] { return pair.BothPlaying(); }, 30.0f));
    EXPECT_TRUE(pair.a->online()->MatchActive() && pair.b->online()->MatchActive());
    for (OnlineSide* s : {pair.a.get(), pair.b.get()}) EXPECT_EQ(s->In([] { return CourtManager::i()->OurScore(); }), 0);

    // A quits: B's game ends at once with the opponent as the winner.
    pair.a->In([] { GameManager::Current()->SendMessage("QuitButtonPressed"); });
    ASSERT_TRUE(pair.RunUntil([&] { return results[1].ours >= 0; }, 2.0f));
    EXPECT_EQ(results[1].end, EndGameType::Quit);
    EXPECT_FALSE(pair.b->online()->connected);
    EXPECT_EQ(pair.b->world->log().Count("opponent disconnected"), 1);
}

// 20 % of the unreliable messages lost, up to 100 ms of jitter and some held back behind later ones;
// reliable messages take the plain 30 ms.
class LossyOnlineMatch : public OnlineMatch {
public:
    LossyOnlineMatch()
        : OnlineMatch(OnlinePair::Options{
              .link = {.lossPercent = 20.0f, .delaySeconds = 0.03f, .jitterSeconds = 0.1f, .reorderPercent = 10.0f,
                       .unreliableOnly = true},
              .startGap = 2.0f}) {}
};

TEST_F(LossyOnlineMatch, ALossyJitteryLinkStillEndsTheShootoutWithScoresBothAgreeOn) {
    ASSERT_TRUE(pair.RunUntil([&] { return pair.BothPlaying(); }, 60.0f));
    Watch();
    pair.a->playing = pair.b->playing = true;
    ASSERT_TRUE(pair.RunUntil([&] { return BothEnded(); }, 70.0f));
    pair.Run(3.0f);
    const int aOurs = pair.a->In([] { return CourtManager::i()->OurScore(); });
    const int aTheirs = pair.a->In([] { return CourtManager::i()->OpponentScore(); });
    EXPECT_EQ(results[0].end, EndGameType::FinishedShootout);
    EXPECT_EQ(results[1].end, EndGameType::FinishedShootout);
    EXPECT_GT(aOurs + aTheirs, 0);
    EXPECT_EQ(aOurs, pair.b->In([] { return CourtManager::i()->OpponentScore(); }));
    EXPECT_EQ(aTheirs, pair.b->In([] { return CourtManager::i()->OurScore(); }));
    EXPECT_EQ(pair.b->world->log().Count(">>>>>>>>> Handshake complete"), 2);
}

// A's clock runs out first; B's basket that lands just after it, before B hears of A's end, still
// counts on both devices, and B's game ends with A's.
TEST_F(OnlineMatch, ABasketLandingOnThePeerAfterOurBuzzerCountsOnBothSides) {
    ASSERT_TRUE(pair.RunUntil([&] { return pair.BothPlaying(); }, 60.0f));
    Watch();
    pair.Run(2.0f);
    pair.a->In([] { CourtManager::i()->SetGameClock(0.01f); });
    pair.a->Frame();
    EXPECT_TRUE(pair.b->In([] { return CourtManager::i()->GameClock() > 10.0f; }));
    pair.b->In([] { CourtManager::i()->Score(GameState::i()->MainPlayer().get(), nullptr, 2, ShotType::Jump); });
    ASSERT_TRUE(pair.RunUntil([&] { return BothEnded(); }, 10.0f));
    pair.Run(3.0f);
    EXPECT_EQ(results[0].end, EndGameType::FinishedShootout);
    EXPECT_EQ(results[1].end, EndGameType::FinishedShootout);
    EXPECT_EQ(pair.a->In([] { return CourtManager::i()->OpponentScore(); }), 2);
    EXPECT_EQ(pair.b->In([] { return CourtManager::i()->OurScore(); }), 2);
    EXPECT_EQ(pair.a->online()->winType, WinType::Lose);
    EXPECT_EQ(pair.b->online()->winType, WinType::Win);
}

// Both clocks run out together, A's basket just before; from then on the link holds every message
// 8 s, as a lossy link's resends may. B, with nothing in the air, sends its end at once; it must still
// wait for A's, which follows A's basket, so both devices record the same scores.
TEST_F(OnlineMatch, ABasketHeldUpOnTheLinkAtTheBuzzerCountsOnBothSides) {
    ASSERT_TRUE(pair.RunUntil([&] { return pair.BothPlaying(); }, 60.0f));
    Watch();
    pair.Run(2.0f);
    for (OnlineSide* s : {pair.a.get(), pair.b.get()}) s->In([] { CourtManager::i()->SetGameClock(0.01f); });
    pair.a->memory->SetLinkSettings({.delaySeconds = 8.0f});
    pair.a->In([] { CourtManager::i()->Score(GameState::i()->MainPlayer().get(), nullptr, 10, ShotType::Jump); });
    ASSERT_TRUE(pair.RunUntil([&] { return BothEnded(); }, GameManager::kPeerFinishLimit + 5.0f));
    EXPECT_EQ(results[0].end, EndGameType::FinishedShootout);
    EXPECT_EQ(results[1].end, EndGameType::FinishedShootout);
    EXPECT_EQ(results[0].ours, 10);
    EXPECT_EQ(results[0].theirs, 0);
    EXPECT_EQ(results[1].ours, 0);
    EXPECT_EQ(results[1].theirs, 10);
    EXPECT_EQ(pair.a->online()->winType, WinType::Win);
    EXPECT_EQ(pair.b->online()->winType, WinType::Lose);
}

TEST_F(OnlineMatch, APeerThatVanishesEndsTheGameWithConnectionLostWithinTheRoomsTimeout) {
    ASSERT_TRUE(pair.RunUntil([&] { return pair.BothPlaying(); }, 60.0f));
    Watch();
    pair.Run(3.0f);
    pair.b->memory->Vanish();
    int frames = 0;
    for (; frames < 10 * 60 && results[0].ours < 0; ++frames) pair.a->Frame();
    EXPECT_EQ(results[0].end, EndGameType::ConnectionLost);
    EXPECT_LE(frames, 4 * 60);  // the link reports a silent peer after 2 s; then shots in flight land
    EXPECT_FALSE(pair.a->online()->connected);
    EXPECT_EQ(pair.b->world->log().Count("opponent disconnected"), 1);
}

// Seeds compare strictly: with equal seeds both devices are clients, neither proposes a start time,
// and each game manager leaves the match after its 8 s wait.
TEST_F(OnlineMatch, EqualSeedsMakeTwoClientsWhoseMatchNeverStartsAndIsLeftAfterEightSeconds) {
    ASSERT_TRUE(pair.RunUntil([&] { return pair.a->online()->settingUpScene && pair.b->online()->settingUpScene; }, 5.0f));
    pair.a->online()->handshakeSeed = pair.b->online()->handshakeSeed = 250.0f;
    LogCapture& log = pair.b->world->log();
    ASSERT_TRUE(pair.RunUntil([&] { return log.Count(">>>>>>>>> Beginning match") == 2; }, 60.0f));
    EXPECT_EQ(log.Count("we're not the server"), 2);
    pair.Run(7.5f);
    EXPECT_EQ(log.Count("leaving match"), 0);
    ASSERT_TRUE(pair.RunUntil([&] { return log.Count("leaving match") >= 2; }, 2.0f));
    EXPECT_EQ(log.Count("sending match start time"), 0);
    EXPECT_FALSE(pair.a->online()->MatchReady() || pair.b->online()->MatchReady());
    pair.Run(3.0f);
    EXPECT_FALSE(pair.a->state()->GameActive || pair.b->state()->GameActive);
}

// The back key taken while the Shootout looks for an opponent ends the search, as the back button
// does: a second player pressing Shootout afterwards finds nobody, and the first stays on his main menu.
TEST(OnlineSearch, TheBackKeyDuringTheSearchForAnOpponentEndsTheSearch) {
    OnlinePair pair;
    pair.OpenTitles();
    pair.a->Click("3D Menus/Main/Multiplayer");
    pair.Run(1.5f);
    pair.a->Click("Menus/Multiplayer/Shootout");
    pair.Run(1.0f);
    ASSERT_EQ(pair.a->In([] { return Services::Get().rooms().state(); }), RoomState::Matching);
    pair.a->In([] { InputFeed::Key(KeyCode::Escape, true); });
    pair.Step();
    pair.a->In([] { InputFeed::Key(KeyCode::Escape, false); });
    pair.Run(1.0f);
    EXPECT_EQ(pair.a->In([] { return Services::Get().rooms().state(); }), RoomState::Idle) << "the search goes on";
    pair.b->Click("3D Menus/Main/Multiplayer");
    pair.Run(1.5f);
    pair.b->Click("Menus/Multiplayer/Shootout");
    pair.Run(15.0f);
    EXPECT_EQ(pair.b->In([] { return Services::Get().rooms().state(); }), RoomState::Matching) << "B met somebody";
    pair.a->In([] {
        TitleManager* title = FindObjectOfType<TitleManager>();
        ASSERT_NE(title, nullptr) << "A's title was reloaded for a match";
        EXPECT_EQ(title->state, MenuState::Main);
        EXPECT_FALSE(GameState::i()->GameActive);
    });
}

}  // namespace
}  // namespace cs::test
