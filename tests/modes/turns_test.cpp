// The two-player shooting modes on the real court, seen from one device: its own turns and rounds
// played here, the peer's announced by raw message bodies read as the online reader reads them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "modes/AroundTheWorldGameManager.h"
#include "modes/HORSEGameManager.h"
#include "modes/HotspotsGameManager.h"
#include "modes/MultiplayerGameManager.h"
#include "modes/ShootoutGameManager.h"
#include "simulation/Basket.h"
#include "simulation/CourtManager.h"
#include "online/ByteStream.h"
#include "online/MultiplayerManager.h"
#include "online/OnlineMessages.h"
#include "players/CharacterManager.h"
#include "players/Controller.h"
#include "players/Player.h"
#include "players/PlayerAgent.h"
#include "presentation/GameCamera.h"
#include "simulation/BallRack.h"
#include "simulation/BallRacks.h"
#include "simulation/Court.h"
#include "simulation/DunkRunway.h"
#include "simulation/Hotspot.h"
#include "support/GameWorld.h"

namespace cs::test {
namespace {

/// One device of an online game of that type, played until the game is on.
struct Device {
    /// seated runs once the game's players exist, before play begins.
    Device(GameType type, bool server, const std::function<void(Device&)>& seated = {}) : w(type, 7) {
        w.In([&] {
            mm = FindObjectOfType<MultiplayerManager>();
            if (!mm) mm = GameObject::Create("Online")->AddComponent<MultiplayerManager>();
            mm->isServer = server;
            // The peer has agreed the start already.
            mm->connected = mm->opponentMatchReady = mm->matchReady = mm->matchActive = true;
            MultiplayerGameManager* mg = FindObjectOfType<MultiplayerGameManager>();
            mg->opponentSelectedCharacter = 1004;
            mg->opponentSelectedBall = CharacterManager::i()->SelectedBallID();
        });
        ok = w.ok() && w.RunUntil([] { return GameState::i()->MainPlayer() != nullptr; }, 5.0f);
        w.In([&] { main = GameState::i()->MainPlayer().get(); });
        if (ok && seated) w.In([&] { seated(*this); });
        ok = ok && w.RunUntilActive(40.0f);
    }
    /// Reads the body as the online reader does and hands it to the receiver; false when refused.
    template <class M, class F>
    bool Feed(const std::vector<uint8_t>& body, F receiver) {
        M parsed;
        if (!ReadPacket(body, parsed)) return false;
        w.In([&] { receiver(parsed); });
        return true;
    }
    bool Walking() {
        return w.In([] {
            for (const Ref<Player>& r : GameState::i()->Players)
                if (r && r->GetPlayerAgent() && r->GetPlayerAgent()->Locked()) return true;
            return false;
        });
    }
    bool GameOver() { return w.log().Contains("Game Over "); }

    GameWorld w;
    MultiplayerManager* mm = nullptr;
    Player* main = nullptr;
    bool ok = false;
};

std::vector<uint8_t> StartTurnBody(const std::vector<int>& spots) { return WritePacket(StartTurnPacket{spots}); }

// The online turn modes' walk-in follows the mode's shooter, which on the client is the server's player.
TEST(TurnWalkIn, TheVersusWalkInFollowsTheModesShooter) {
    struct Case {
        GameType type;
        bool server;
    } cases[] = {{GameType::AroundTheWorldMP, true}, {GameType::AroundTheWorldMP, false},
                 {GameType::HotspotsMP, true}, {GameType::HotspotsMP, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(GameTypeName(c.type)) + (c.server ? " server" : " client"));
        Player* followed = nullptr;
        Player* shooter = nullptr;
        Device d(c.type, c.server, [&](Device& dev) {
            ASSERT_TRUE(dev.w.RunUntil([&] { return dev.Walking(); }, 15.0f)) << "the walk-in";
            dev.w.In([&] {
                followed = GameCamera::i()->FollowingPlayer.get();
                shooter = c.type == GameType::HotspotsMP ? HotspotsGameManager::i()->CurrentActivePlayer()
                                                         : AroundTheWorldGameManager::i()->CurrentActivePlayer();
            });
        });
        ASSERT_TRUE(d.ok);
        ASSERT_NE(shooter, nullptr);
        EXPECT_EQ(followed, shooter);
        EXPECT_EQ(shooter == d.main, c.server) << "the server's player shoots first";
    }
}

// ---- Around the World ----

struct WorldDevice : Device {
    explicit WorldDevice(bool server) : Device(GameType::AroundTheWorldMP, server) {
        mode = w.In([] { return AroundTheWorldGameManager::i(); });
    }
    BallRack* Rack(int spot) { return w.In([&] { return BallRacks::i()->aroundTheWorldRacks[static_cast<size_t>(spot)].get(); }); }
    /// The shooter takes every ball of the spot being played (shooting off any in the hands), then
    /// waits for the next spot (or the end).
    void EmptySpot() {
        const int spot = mode->randomSpots[static_cast<size_t>(mode->spotNum)];
        ASSERT_TRUE(w.RunUntil([&] { return Rack(spot)->VisibleBalls() > 0; }, 10.0f));
        w.Run(1.0f);  // the rack has dropped in
        w.In([&] { Rack(spot)->Clear(); });
        for (int shots = 0; shots < 3 && w.In([&] { return main->HoldsBall(); }); ++shots) {
            w.In([&] { main->ShootJump(Vector3::zero()); });
            w.Run(0.3f);
            w.In([&] { main->ShootRelease(false, 0.0f); });
            w.Run(0.5f);
        }
    }
    void PlayOwnTurn() {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EmptySpot();
            if (i < 2) {
                ASSERT_TRUE(w.RunUntil([&] { return mode->spotNum == i + 1; }, 5.0f));
            }
        }
        ASSERT_TRUE(w.RunUntil([&] { return !mode->RoundActive(); }, 5.0f));
    }
    bool StartTurn(const std::vector<uint8_t>& body) {
        return Feed<StartTurnPacket>(body, [this](const StartTurnPacket& m) { mode->StartTurn(m); });
    }
    bool EndTurn() {
        return Feed<EndTurnPacket>(WritePacket(EndTurnPacket{}), [this](const EndTurnPacket& m) { mode->EndTurn(m); });
    }
    AroundTheWorldGameManager* mode = nullptr;
};

// The shooting modes' arrival at a shooting spot: the walker is free again and faces the right basket.
TEST(TurnArrival, TheShootingModesArrivalFreesTheWalkerFacingTheRightBasket) {
    using Handler = std::function<void(Player*)>;
    const std::pair<const char*, Handler> handlers[] = {
        {"AroundTheWorld", [](Player* p) { AroundTheWorldGameManager::i()->playerAtPointCallback2(p); }},
        {"Shootout", [](Player* p) { ShootoutGameManager::i()->playerAtPointCallback2(p); }},
    };
    GameWorld w(GameType::Practice);
    ASSERT_TRUE(w.RunUntilActive(4.0f));
    for (const auto& [name, arrive] : handlers) {
        SCOPED_TRACE(name);
        // clang 14 captures no structured binding: the handler by an init-capture.
        w.In([&, &arrive = arrive] {
            Player* p = GameState::i()->MainPlayer().get();
            p->transform()->SetPositionAndRotation({-6.0f, 0.0f, 4.0f}, Quaternion::Euler({0.0f, 180.0f, 0.0f}));
            p->SetControlState(static_cast<int>(PlayerAgent::MovementType::Locked));
            arrive(p);
            EXPECT_FALSE(p->GetPlayerAgent()->Locked());
            Vector3 toBasket = CourtManager::i()->RightBasket()->transform()->position() - p->transform()->position();
            toBasket.y = 0.0f;
            Vector3 facing = p->transform()->forward();
            facing.y = 0.0f;
            EXPECT_GT(Vector3::Dot(facing.normalized(), toBasket.normalized()), 0.99f);
        });
    }
}

TEST(AroundTheWorld, FourTurnsAlternateWithThePeerAndTheServerEndsTheGameAfterTheFourth) {
    WorldDevice d(true);
    ASSERT_TRUE(d.ok);
    AroundTheWorldGameManager* mode = d.mode;
    ASSERT_TRUE(d.w.RunUntil([&] { return mode->RoundActive(); }, 2.0f));
    EXPECT_EQ(mode->RoundNumber(), 1);
    EXPECT_EQ(mode->CurrentActivePlayer(), d.main);
    ASSERT_EQ(mode->randomSpots.size(), 3u);
    EXPECT_EQ(std::set<int>(mode->randomSpots.begin(), mode->randomSpots.end()).size(), 3u);
    ASSERT_TRUE(d.w.RunUntil([&] { return !mode->hotspots.empty(); }, 3.0f));
    EXPECT_TRUE(d.w.In([] { return Controller::i()->Visible(); }));
    // A scored hotspot is replaced within 0.2 s while the spot's balls last.
    const Ref<Hotspot> scored = mode->hotspots.front();
    d.w.In([&] { scored->Score(); });
    EXPECT_TRUE(mode->hotspots.empty());
    d.w.Run(0.25f);
    ASSERT_EQ(mode->hotspots.size(), 1u);
    EXPECT_FALSE(mode->hotspots.front() == scored);

    // Turn 1, ours: three spots, each rack put out after the last, then the walk.
    d.PlayOwnTurn();
    EXPECT_EQ(d.w.log().Count("swapping players =="), 1);
    EXPECT_TRUE(d.Walking());
    EXPECT_EQ(mode->RoundNumber(), 1);  // the peer starts turn 2

    // Turn 2, the peer's: started and ended by its messages; then turn 3 is ours again.
    ASSERT_TRUE(d.StartTurn(StartTurnBody({4, 0, 2})));
    EXPECT_EQ(mode->RoundNumber(), 2);
    EXPECT_NE(mode->CurrentActivePlayer(), d.main);
    EXPECT_EQ(mode->randomSpots, (std::vector<int>{4, 0, 2}));
    ASSERT_TRUE(d.w.RunUntil([&] { return !d.Walking(); }, 20.0f));
    ASSERT_TRUE(d.EndTurn());
    EXPECT_EQ(d.w.log().Count("swapping players =="), 2);
    EXPECT_EQ(mode->RoundNumber(), 3);
    EXPECT_EQ(mode->CurrentActivePlayer(), d.main);

    ASSERT_TRUE(d.w.RunUntil([&] { return !d.Walking(); }, 20.0f));
    d.PlayOwnTurn();
    ASSERT_TRUE(d.StartTurn(StartTurnBody({1, 3, 0})));
    EXPECT_EQ(mode->RoundNumber(), 4);
    ASSERT_TRUE(d.w.RunUntil([&] { return !d.Walking(); }, 20.0f));
    d.w.log().Clear();
    ASSERT_TRUE(d.EndTurn());
    EXPECT_EQ(d.w.log().Count("swapping players =="), 0);  // no walk after the last turn
    d.w.Run(4.0f);
    EXPECT_EQ(d.w.log().Count("Game Over FinishedAroundTheWorld"), 1);
    EXPECT_EQ(mode->RoundNumber(), 4);
    EXPECT_FALSE(mode->RoundActive());
}

TEST(AroundTheWorld, TheClockEndsTheGameForTheWaitingPlayerAndNoTurnRunsOn) {
    WorldDevice d(true);
    ASSERT_TRUE(d.ok);
    AroundTheWorldGameManager* mode = d.mode;
    ASSERT_TRUE(d.w.RunUntil([&] { return !mode->hotspots.empty(); }, 3.0f));
    const int firstSpot = mode->randomSpots.front();
    d.w.In([&] { CourtManager::i()->SetGameClock(0.1f); });
    ASSERT_TRUE(d.w.RunUntil([&] { return d.GameOver(); }, 5.0f));
    EXPECT_EQ(d.w.log().Count("Game Over GameClockExpired"), 1);
    EXPECT_EQ(d.mm->winType, WinType::Lose);  // the winner passed is the one who was not shooting
    d.w.Run(3.0f);
    // The turn was stopped with the game: the rack is not refilled, no hotspot comes back, and a
    // late message from the peer starts nothing.
    EXPECT_FALSE(mode->RoundActive());
    EXPECT_TRUE(mode->hotspots.empty());
    d.w.In([&] { d.Rack(firstSpot)->Clear(); });
    ASSERT_TRUE(d.EndTurn());
    ASSERT_TRUE(d.StartTurn(StartTurnBody({0, 1, 2})));
    d.w.Run(3.0f);
    EXPECT_EQ(mode->RoundNumber(), 1);
    EXPECT_TRUE(mode->hotspots.empty());
    EXPECT_EQ(d.Rack(firstSpot)->VisibleBalls(), 0);
}

TEST(AroundTheWorld, StartTurnsThatDoNotFitAreDroppedWithOneLine) {
    WorldDevice d(false);  // the client: turn 1 is the peer's
    ASSERT_TRUE(d.ok);
    AroundTheWorldGameManager* mode = d.mode;
    EXPECT_EQ(mode->RoundNumber(), 0);
    ByteStream longCount;
    longCount.Serialize(static_cast<int>(PacketType::START_TURN));
    longCount.Serialize(1000000);
    longCount.Serialize(1);
    const std::vector<uint8_t> refusedByReader[] = {longCount.Bytes(), {10, 0, 0, 0, 3, 0, 0}};
    for (const std::vector<uint8_t>& body : refusedByReader)
        EXPECT_FALSE(d.StartTurn(body));
    const std::vector<int> dropped[] = {{}, {0, 1, 5}, {-1, 0, 1}, {2, 2, 3}, {0, 1, 2, 3, 4, 0}, {1 << 30}};
    for (const std::vector<int>& spots : dropped) {
        SCOPED_TRACE(spots.size());
        d.w.log().Clear();
        ASSERT_TRUE(d.StartTurn(StartTurnBody(spots)));
        EXPECT_EQ(d.w.log().Count("Dropped a START_TURN message that does not fit the game"), 1);
        EXPECT_EQ(d.w.log().lines().size(), 1u);
        EXPECT_EQ(mode->RoundNumber(), 0);
    }
    // A good one starts the peer's turn; a second while it runs changes nothing.
    ASSERT_TRUE(d.StartTurn(StartTurnBody({3, 1, 4})));
    ASSERT_TRUE(d.StartTurn(StartTurnBody({0, 1, 2})));
    EXPECT_EQ(d.w.log().Count("Round is already active"), 1);
    EXPECT_EQ(mode->RoundNumber(), 1);
    EXPECT_EQ(mode->randomSpots, (std::vector<int>{3, 1, 4}));
    EXPECT_NE(mode->CurrentActivePlayer(), d.main);
    EXPECT_FALSE(d.w.In([] { return Controller::i()->Visible(); }));
    // Only the shooter's full dunk meter puts the runway out.
    DunkRunway* runway = d.w.In([] { return DunkRunway::i(); });
    d.w.In([&] { Player::dunkPowerFullEvent.Raise(d.main); });
    EXPECT_FALSE(runway->Visible());
    d.w.In([&] { Player::dunkPowerFullEvent.Raise(mode->CurrentActivePlayer()); });
    EXPECT_TRUE(runway->Visible());
}

// ---- HORSE ----

struct HorseDevice : Device {
    // A HORSE game builds no online roster: the device names the two players itself (here the peer's
    // player is none on this device).
    HorseDevice(bool server, bool online)
        : Device(GameType::HorseMP, server, [server, online](Device& d) {
              d.mm->serverPlayer = server ? d.main : nullptr;
              d.mm->clientPlayer = server ? nullptr : d.main;
              MultiplayerGameManager::i()->multiplayerGame = online;
          }) {
        mode = w.In([] { return HORSEGameManager::i(); });
    }
    void Shoot(ShotType type) {
        w.In([&] { CourtManager::i()->Score(main, nullptr, 2, type); });
    }
    bool StartRound(const std::vector<uint8_t>& body) {
        return Feed<StartRoundPacket>(body, [this](const StartRoundPacket& m) { mode->StartRound(m); });
    }
    bool EndRound() {
        return Feed<EndRoundPacket>(WritePacket(EndRoundPacket{}), [this](const EndRoundPacket& m) { mode->EndRound(m); });
    }
    HORSEGameManager* mode = nullptr;
};

TEST(Horse, OnOneDeviceADunkKeepsTheRoundAndAJumpShotPastNoHotspotEndsTheGame) {
    HorseDevice d(true, false);
    ASSERT_TRUE(d.ok);
    HORSEGameManager* mode = d.mode;
    ASSERT_TRUE(d.w.RunUntil([&] { return mode->RoundActive(); }, 2.0f));
    EXPECT_EQ(mode->RoundNumber(), 1);
    EXPECT_EQ(d.w.log().Count("start round: 1 True"), 1);
    EXPECT_TRUE(d.w.RunUntil([&] { return d.w.In([] { return BallRacks::i()->hotspotRack->VisibleBalls() == 6; }); }, 3.0f));
    int missed = 0;
    Subscription count(HORSEGameManager::challengeShotMissedEvent, [&](int) { ++missed; });
    d.Shoot(ShotType::Dunk);
    d.w.Run(0.5f);
    EXPECT_FALSE(d.GameOver());
    EXPECT_EQ(missed, 0);
    d.Shoot(ShotType::Jump);
    ASSERT_TRUE(d.w.RunUntil([&] { return d.GameOver(); }, 5.0f));
    EXPECT_EQ(d.w.log().Count("Game Over OutOfBalls"), 1);
    EXPECT_EQ(missed, 1);
}

TEST(Horse, OnlineRoundsHandOverThroughThePeerAndTheDeviceAfterRoundSevenEndsTheGame) {
    HorseDevice d(false, true);  // the client: the peer shoots the odd rounds
    ASSERT_TRUE(d.ok);
    HORSEGameManager* mode = d.mode;
    EXPECT_FALSE(mode->RoundActive());
    const auto startRound = WritePacket(StartRoundPacket{});
    for (int round = 1; round <= 7; ++round) {
        SCOPED_TRACE(round);
        const bool peers = round % 2 == 1;
        if (peers) {
            ASSERT_TRUE(d.StartRound(startRound));
        }
        ASSERT_TRUE(mode->RoundActive());
        EXPECT_EQ(mode->RoundNumber(), round);
        EXPECT_EQ(mode->CurrentActivePlayer() == d.main, !peers);
        d.w.Step();
        if (peers) {
            ASSERT_TRUE(d.EndRound());
        } else {
            d.Shoot(ShotType::Jump);  // our miss: the round ends here and waits for the peer
            d.w.Step();
            EXPECT_FALSE(mode->RoundActive());
            EXPECT_EQ(mode->RoundNumber(), round);
            // A second end of the same round does nothing.
            ASSERT_TRUE(d.EndRound());
            EXPECT_EQ(mode->RoundNumber(), round);
            EXPECT_FALSE(mode->RoundActive());
        }
        d.w.Step();
    }
    d.w.Run(4.0f);
    EXPECT_EQ(d.w.log().Count("auto starting round"), 4);
    EXPECT_EQ(d.w.log().Count("Game Over FinishedHotspots"), 1);
    EXPECT_FALSE(mode->RoundActive());
    EXPECT_EQ(mode->RoundNumber(), 7);
    ASSERT_TRUE(d.StartRound(startRound));  // after the end: dropped
    EXPECT_EQ(mode->RoundNumber(), 7);
}

// ---- Online Hotspots ----

struct HotspotsDevice : Device {
    explicit HotspotsDevice(bool server) : Device(GameType::HotspotsMP, server) {
        mode = w.In([] { return HotspotsGameManager::i(); });
    }
    bool StartRound(const std::vector<uint8_t>& body) {
        return Feed<StartRoundPacket>(body, [this](const StartRoundPacket& m) { mode->StartRound(m); });
    }
    bool EndRound() {
        return Feed<EndRoundPacket>(WritePacket(EndRoundPacket{}), [this](const EndRoundPacket& m) { mode->EndRound(m); });
    }
    HotspotsGameManager* mode = nullptr;
};

std::vector<uint8_t> StartRoundBody(const std::vector<Vector3>& cones, const std::vector<Vector3>& spots) {
    return WritePacket(StartRoundPacket{cones, spots});
}

TEST(OnlineHotspots, ThePeersRoundStartsAndEndsByMessageThenTheWalkHandsTheNextRoundOver) {
    HotspotsDevice d(false);
    ASSERT_TRUE(d.ok);
    HotspotsGameManager* mode = d.mode;
    d.w.Run(1.0f);
    EXPECT_FALSE(mode->RoundActive());  // the client never opens a game
    const Vector3 far{900.0f, 0.0f, -900.0f};
    ASSERT_TRUE(d.StartRound(StartRoundBody({far, {1, 0, 2}, {3, 0, 4}}, {{5, 0, 6}})));
    ASSERT_TRUE(mode->RoundActive());
    EXPECT_EQ(mode->RoundNumber(), 1);
    EXPECT_NE(mode->CurrentActivePlayer(), d.main);
    EXPECT_EQ(mode->CurrentActivePlayer(), d.mm->serverPlayer.get());
    EXPECT_EQ(mode->BallsPerRound(), 4);
    EXPECT_FALSE(d.w.In([] { return Controller::i()->Visible(); }));
    d.w.Run(2.0f);
    EXPECT_EQ(mode->hotspots.size(), 3u);
    // A second start while the round runs changes nothing of it.
    const std::vector<Vector3> spots = mode->hotspotsList;
    ASSERT_TRUE(d.StartRound(StartRoundBody({}, {{9, 0, 9}})));
    EXPECT_EQ(d.w.log().Count("Got a new round event while round is active"), 1);
    EXPECT_EQ(mode->RoundNumber(), 1);
    EXPECT_EQ(mode->hotspotsList, spots);

    ASSERT_TRUE(d.EndRound());
    EXPECT_FALSE(mode->RoundActive());
    EXPECT_TRUE(d.Walking());
    EXPECT_EQ(mode->RoundNumber(), 1);  // not before both have arrived
    ASSERT_TRUE(d.w.RunUntil([&] { return mode->RoundActive(); }, 20.0f));
    EXPECT_FALSE(d.Walking());
    EXPECT_EQ(d.w.log().Count("auto starting round"), 1);
    EXPECT_EQ(mode->RoundNumber(), 2);
    EXPECT_EQ(mode->CurrentActivePlayer(), d.main);
    EXPECT_TRUE(d.w.In([] { return Controller::i()->Visible(); }));
    // The next shooter stands at the shooting point, the other at the waiting point.
    const Vector3 shooting = d.w.In([] { return Court::current()->Location("Title Character Transform")->position(); });
    const Vector3 at = d.main->transform()->position();
    EXPECT_LT(std::hypot(at.x - shooting.x, at.z - shooting.z), 3.0f);

    // Our round ends on the clock: the walk again, and the peer starts round 3.
    d.w.In([] { CourtManager::i()->SetGameClock(0.1f); });
    ASSERT_TRUE(d.w.RunUntil([&] { return !mode->RoundActive(); }, 3.0f));
    EXPECT_FALSE(d.GameOver());
    d.w.Run(2.0f);
    EXPECT_FALSE(mode->RoundActive());
    EXPECT_EQ(mode->RoundNumber(), 2);
    ASSERT_TRUE(d.w.RunUntil([&] { return !d.Walking(); }, 20.0f));
    EXPECT_FALSE(mode->RoundActive());
    ASSERT_TRUE(d.StartRound(StartRoundBody({}, {{1, 0, 1}})));
    EXPECT_EQ(mode->RoundNumber(), 3);
    EXPECT_NE(mode->CurrentActivePlayer(), d.main);
}

TEST(OnlineHotspots, SevenRoundsAlternateAndTheDeviceThatDidNotShootRoundSevenEndsTheGame) {
    HotspotsDevice d(false);  // the client: the server's player shoots rounds 1, 3, 5 and 7
    ASSERT_TRUE(d.ok);
    HotspotsGameManager* mode = d.mode;
    for (int round = 1; round <= 7; ++round) {
        SCOPED_TRACE(round);
        const bool peers = round % 2 == 1;
        if (peers) {
            ASSERT_TRUE(d.w.RunUntil([&] { return !d.Walking(); }, 20.0f));
            ASSERT_TRUE(d.StartRound(StartRoundBody({}, {{1, 0, 1}})));
        } else {
            ASSERT_TRUE(d.w.RunUntil([&] { return mode->RoundActive(); }, 20.0f));  // after the walk
        }
        ASSERT_TRUE(mode->RoundActive());
        ASSERT_EQ(mode->RoundNumber(), round);
        EXPECT_EQ(mode->CurrentActivePlayer(), peers ? d.mm->serverPlayer.get() : d.mm->clientPlayer.get());
        d.w.Run(0.5f);
        if (peers) {
            ASSERT_TRUE(d.EndRound());
        } else {
            d.w.In([] { CourtManager::i()->SetGameClock(0.1f); });
            ASSERT_TRUE(d.w.RunUntil([&] { return !mode->RoundActive(); }, 3.0f));
        }
    }
    ASSERT_TRUE(d.w.RunUntil([&] { return d.GameOver(); }, 20.0f));
    EXPECT_EQ(d.w.log().Count("Game Over FinishedHotspots"), 1);
    EXPECT_EQ(d.w.log().Count("auto starting round"), 4);  // after rounds 1, 3, 5 and 7
    d.w.Run(3.0f);
    EXPECT_EQ(mode->RoundNumber(), 7);
    EXPECT_FALSE(mode->RoundActive());
}

TEST(OnlineHotspots, StartRoundsThatDoNotFitAreDroppedWithOneLine) {
    HotspotsDevice d(false);
    ASSERT_TRUE(d.ok);
    HotspotsGameManager* mode = d.mode;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ByteStream longCount;
    longCount.Serialize(static_cast<int>(PacketType::START_ROUND));
    longCount.Serialize(5000);
    longCount.Serialize(1.0f);
    // Refused by the reader: a count past the body's end, a position that is not a number.
    EXPECT_FALSE(d.StartRound(longCount.Bytes()));
    EXPECT_FALSE(d.StartRound(StartRoundBody({{nan, 0, 0}}, {})));
    // Read, but more positions than any round has.
    d.w.log().Clear();
    ASSERT_TRUE(d.StartRound(StartRoundBody(std::vector<Vector3>(40), {})));
    EXPECT_EQ(d.w.log().Count("Dropped a START_ROUND message that does not fit the game"), 1);
    EXPECT_EQ(d.w.log().lines().size(), 1u);
    EXPECT_FALSE(mode->RoundActive());
    EXPECT_EQ(mode->RoundNumber(), 0);
}

TEST(OnlineHotspots, RoundMessagesOutsideTheirModeAreDropped) {
    WorldDevice d(false);
    ASSERT_TRUE(d.ok);
    HotspotsGameManager* hotspots = d.w.In([] { return HotspotsGameManager::i(); });
    HORSEGameManager* horse = d.w.In([] { return HORSEGameManager::i(); });
    d.w.log().Clear();
    ASSERT_TRUE(d.Feed<StartRoundPacket>(StartRoundBody({}, {{1, 0, 1}}),
                                         [&](const StartRoundPacket& m) { hotspots->StartRound(m); }));
    ASSERT_TRUE(d.Feed<EndRoundPacket>(WritePacket(EndRoundPacket{}), [&](const EndRoundPacket& m) { hotspots->EndRound(m); }));
    ASSERT_TRUE(d.Feed<StartRoundPacket>(WritePacket(StartRoundPacket{}), [&](const StartRoundPacket& m) { horse->StartRound(m); }));
    EXPECT_EQ(d.w.log().CountContaining("Dropped a"), 3);
    EXPECT_FALSE(hotspots->RoundActive());
    EXPECT_FALSE(horse->RoundActive());
    EXPECT_EQ(d.mode->RoundNumber(), 0);
}

}  // namespace
}  // namespace cs::test
